// SPDX-License-Identifier: GPL-3.0-or-later
// The 640 x 480 picture in a window, through SDL's renderer: fitted to the window's size
// by the sharp scaler, and after the first frame only the rows that changed sent again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/window/picture_fit.h"
#include "platform/window/sharp_scale.h"

// SDL's own types stay out of this header, so that a program's main and the tests can
// hold a host without SDL's headers.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

class WindowPicture {
 public:
  explicit WindowPicture(window::Scaling scaling) : scaling_(scaling) {}
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;
  ~WindowPicture() { Close(); }

  bool Open(SDL_Window* window);
  void Close();

  void Present(const uint32_t* pixels);
  void ShowRows(int first, int count, const Host::RowPainter& paint);
  // The window was resized, uncovered or switched: drawn again whole from what we hold.
  void Redraw();
  // The window went through something: its next frame is drawn whole.
  void Forget() { windowCurrent_ = false; }
  // SDL's renderer lost its textures (and with them the picture) or its render targets.
  void DeviceReset();
  void TargetsReset();
  // What the host draws over the picture (640 x 480 pixels 0xAARRGGBB, blended), shown
  // from now on and at every redraw; null for none. Nothing of it reaches the picture.
  void SetLayer(const uint32_t* layer);
  void SetScaling(window::Scaling scaling);
  // The picture as last given (for a screenshot); false when there is none.
  bool Snapshot(std::vector<uint32_t>& pixels);

  // The picture has to be given again whole: it was lost, or never given.
  bool lost() const { return lost_; }
  // A pointer position in window points to the picture pixel under it (the nearest
  // edge over the black border).
  void ToPicture(int windowX, int windowY, int& x, int& y) const;
  const window::PictureFit& fit() const { return fit_; }
  std::string RendererName() const;

 private:
  bool CreateTexture();
  bool PrepareIntermediate(int multiple);
  void ReleaseIntermediate();
  bool PrepareFitted();
  void ReleaseFitted();
  void Refit();
  void Show(int first, int rows);
  bool ScaleRows(int first, int rows, int& top, int& bottom);
  void DrawBand(SDL_Texture* texture, const window::PictureRect& src, const window::PictureRect& dest);
  void ClearAroundPicture();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // The streaming texture holds the picture's one copy.
  SDL_Texture* texture_ = nullptr;
  // Sharp scaling between whole multiples where the renderer is not SDL's software one:
  // the picture repeated to `intermediateMultiple_` times its size, smoothed from there
  // down to the window.
  SDL_Texture* intermediate_ = nullptr;
  int intermediateMultiple_ = 0;
  bool intermediateCurrent_ = false;  // holds the last frame
  // With the software renderer the sharp picture is made by us in one pass, at the size
  // it is shown (a render target would cost two scalings of the whole picture a frame).
  // It is kept while the picture fits in it: a window being resized would otherwise
  // pay for fresh memory at every size.
  SDL_Texture* fitted_ = nullptr;
  int fittedWidth_ = 0, fittedHeight_ = 0;
  window::SharpScale sharp_;
  bool onePass_ = false;        // the picture is shown from `fitted_`
  bool fittedCurrent_ = false;  // holds the last frame, scaled
  window::Scaling scaling_;
  window::PictureFit fit_;
  double pointerScaleX_ = 1, pointerScaleY_ = 1;  // window points to output pixels
  bool keepsPicture_ = false;   // the renderer leaves the window's picture between frames
  bool windowCurrent_ = false;  // the window shows the last frame drawn whole, and since
  bool lost_ = true;
  SDL_Texture* layerTexture_ = nullptr;
  bool layered_ = false;
};

}  // namespace platform::sdl
