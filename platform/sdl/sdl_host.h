// The desktop backend: a window that shows the 640 x 480 screen fitted to its size, the
// keyboard and the mouse as the programs expect them, and real time.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/host_events.h"
#include "platform/window/desktop_options.h"
#include "platform/sdl/display_wait.h"
#include "platform/window/picture_fit.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_controller.h"
#include "platform/window/host_overlay.h"
#include "platform/window/pause_clock.h"
#include "platform/window/sharp_scale.h"
#include "platform/sdl/x11_shared_picture.h"

// SDL's own types stay out of this header, so that a program's main and the tests can
// hold a host without SDL's headers.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_KeyboardEvent;
struct SDL_TextInputEvent;
struct SDL_WindowEvent;
union SDL_Event;

namespace platform::sdl {

class SdlHost final : public Host {
 public:
  explicit SdlHost(const DesktopOptions& options = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  double Now() override;
  double StartTimeOfDay() override { return startTimeOfDay_; }
  Date StartDate() override { return startDate_; }
  bool PollEvent(HostEvent& event) override;
  void Idle(double seconds) override;
  bool IdleEndsAtInput() const override { return true; }
  void Sleep(double seconds) override;
  bool OpenScreen() override;
  void CloseScreen() override;
  void Present(const uint32_t* pixels) override;
  void ShowRows(int first, int count, const RowPainter& paint) override;
  bool NeedsWholeFrame() const override { return pictureLost_; }
  void WriteText(std::string_view utf8) override;
  bool HasPointingDevice() override { return true; }
  void PlayPcm(const uint8_t* samples, size_t count, int rate) override {
    audio_.Play(samples, count, rate);
  }
  bool WaitPcm(double seconds) override { return audio_.Wait(seconds); }
  void StopPcm() override { audio_.Stop(); }
  void SetAssignmentRunning(bool running) override { assignmentRunning_ = running; }

  // The options are kept in the game directory's MORVANT.DSK: read again whenever the
  // window opens (a program started meanwhile may have changed them), written when the
  // player changes one or the window closes. Off for tests, which keep their own.
  void KeepOptionsInGameDirectory() { keepOptions_ = true; }

  // For tests and measurements: what the window is doing.
  bool FullScreen() const;
  std::string RendererName() const;
  // Where the picture is in the window's pixels, as last drawn.
  const PictureFit& fit() const { return fit_; }
  const SdlAudio& audio() const { return audio_; }
  const HostOverlay& overlay() const { return overlay_; }
  const DesktopOptions& options() const { return options_; }
  const Controllers& controllers() const { return controllers_; }
  // Where the last screenshot went ("" when none was taken or it failed).
  const std::string& lastScreenshot() const { return lastScreenshot_; }

 private:
  // Waits up to `seconds` for one event of the display system and takes it in.
  void WaitForEvent(double seconds, bool roundUp);
  bool NextSdlEvent(SDL_Event& e);
  void TakeIn(const SDL_Event& e);
  void OnKeyDown(const SDL_KeyboardEvent& e);
  void OnText(const SDL_TextInputEvent& e);
  bool TakeInWindowEvents(const SDL_WindowEvent& first);
  bool OnWindowEvent(const SDL_WindowEvent& e);
  bool CatchUpWithWindow();
  void MovePointer(int x, int y);

  bool OpenRenderer();
  bool CreateTexture();
  bool PrepareIntermediate(int multiple);
  void ReleaseIntermediate();
  bool PrepareFitted();
  void ReleaseFitted();
  void Refit();
  void Redraw();
  void RedrawThroughRenderer();
  void PresentToTexture(const uint32_t* pixels);
  void PaintIntoTexture(int first, int count, const RowPainter& paint);
  void ClearAroundPicture();
  void Show(int first, int rows);
  bool ScaleRows(int first, int rows, int& top, int& bottom);
  void DrawBand(SDL_Texture* texture, const PictureRect& src, const PictureRect& dest);
  void RedrawShared(int width, int height);
  void ShowShared(int first, int rows);
  void ScaleIntoShared(int top, int bottom);
  void ClearAroundShared();
  void ToggleFullScreen();
  bool FillScreenOurselves();
  bool LeaveOwnFullScreen();
  void DestroyWindow();

  // Around the game (sdl_host_overlay.cpp): the host's own keys, the overlay, the pause.
  double RealNow() const;
  bool OnHostKey(const SDL_KeyboardEvent& e);
  bool OnOverlayClick(int windowX, int windowY, int button);
  void OnControllerEvent(const SDL_Event& e);
  void Apply(const HostOverlay::Outcome& outcome);
  void ApplyOption(int line);
  void HoldWhileShown();
  void RedrawWithOverlay();
  bool OverlayVisible() const;
  void DrawOverlay(const PictureRect& dest);
  void TakeScreenshot();
  void EndFlashIfDue();
  double UntilFlashEnds() const;
  void ReloadOptions();
  void RememberWindow();
  WindowPlace OpeningPlace();

  std::chrono::steady_clock::time_point start_;
  PauseClock pause_;
  DesktopOptions options_;
  HostOverlay overlay_{options_};
  bool holding_ = false;  // inside the loop that holds the game
  bool assignmentRunning_ = false;
  bool keepOptions_ = false;
  std::vector<uint32_t> overlayPixels_;
  std::vector<uint32_t> underOverlay_;  // the picture under the layer, on shared pixels
  SDL_Texture* overlayTexture_ = nullptr;
  double flashUntil_ = -1;  // real time the screenshot's flash ends
  std::string lastScreenshot_;
  Controllers controllers_;
  // The window's last size and place while not full screen, kept for its next opening.
  std::optional<WindowPlace> windowed_;
  double startTimeOfDay_ = 0;
  Date startDate_;

  SDL_Window* window_ = nullptr;
  // On a local X server the window's pixels are shared with it and we scale straight
  // into them; `picture_` is then the only copy of the picture. Elsewhere, or when the
  // player names an SDL renderer, an SDL renderer shows it from `texture_`.
  std::unique_ptr<SharedPicture> shared_;
  std::vector<uint32_t> picture_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // Sharp scaling between whole multiples: the picture repeated to `intermediateMultiple_`
  // times its size, smoothed from there down to the window.
  SDL_Texture* intermediate_ = nullptr;
  int intermediateMultiple_ = 0;
  bool intermediateCurrent_ = false;  // holds the last frame
  // With the software renderer the sharp picture is made by us in one pass, at the size
  // it is shown (a render target would cost two scalings of the whole picture a frame).
  // It is kept while the picture fits in it: a window being resized would otherwise
  // pay for fresh memory at every size.
  SDL_Texture* fitted_ = nullptr;
  int fittedWidth_ = 0, fittedHeight_ = 0;
  SharpScale sharp_;
  bool onePass_ = false;        // the picture is shown from `fitted_`
  bool fittedCurrent_ = false;  // holds the last frame, scaled
  Scaling scaling_;
  PictureFit fit_;
  double pointerScaleX_ = 1, pointerScaleY_ = 1;  // window points to output pixels
  // Full screen without a window manager: the window itself covers the display, and
  // goes back to where it was.
  bool ownFullScreen_ = false;
  // Full screen asked of the window manager, which has the window's size from then on.
  bool askedFullScreen_ = false;
  bool keepsPicture_ = false;    // the renderer leaves the window's picture between frames
  bool pictureCurrent_ = false;  // the window shows the last frame drawn whole, and since
  int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
  // The texture holds the only copy of the picture: when the device lost it, the next
  // frame is asked for whole.
  bool pictureLost_ = false;

  DisplayWait wait_;
  SdlAudio audio_;
  HostEventQueue events_;
  double lastAsked_ = -1;  // when the display system was last asked for news
  // A text-input event follows the key press that typed it and inherits its repeat flag
  // and modifiers.
  bool lastKeyRepeat_ = false;
  uint16_t lastKeyMod_ = 0;
};

}  // namespace platform::sdl
