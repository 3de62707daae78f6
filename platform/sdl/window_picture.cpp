// SPDX-License-Identifier: GPL-3.0-or-later
// The picture through SDL's renderer. With the software renderer (the one preferred)
// sharp scaling goes into a window-sized texture in one pass and changed rows go to the
// window alone; other renderers go through a render target at the next whole multiple.
#include "platform/sdl/window_picture.h"

#include <SDL.h>

#include <algorithm>

#include "platform/video.h"

namespace platform::sdl {
namespace {

constexpr int kPitch = kScreenWidth * static_cast<int>(sizeof(uint32_t));

}  // namespace

bool WindowPicture::Open(SDL_Window* window) {
  window_ = window;
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_ || !CreateTexture()) return false;
  // SDL's software renderer draws straight into the window's picture, which stays as
  // it is between frames; with the others each frame is drawn whole.
  keepsPicture_ = RendererName() == "software";
  windowCurrent_ = false;
  // Black until the platform gives its first frame, which it is asked to give whole.
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < kScreenHeight; ++y) {
      std::fill_n(static_cast<uint32_t*>(pixels) + y * (pitch / 4), kScreenWidth, 0xFF000000u);
    }
    SDL_UnlockTexture(texture_);
  }
  return true;
}

void WindowPicture::Close() {
  if (layerTexture_) SDL_DestroyTexture(layerTexture_);
  layerTexture_ = nullptr;
  layered_ = false;
  ReleaseFitted();
  ReleaseIntermediate();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  windowCurrent_ = false;
  lost_ = true;
}

void WindowPicture::DeviceReset() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  ReleaseIntermediate();
  ReleaseFitted();
  if (CreateTexture()) Redraw();
}

void WindowPicture::TargetsReset() {
  intermediateCurrent_ = false;
  Redraw();
}

bool WindowPicture::CreateTexture() {
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (!texture_) return false;
  // Our pixels are opaque: a plain copy, not a blend, is what the picture needs.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  lost_ = true;
  intermediateCurrent_ = false;
  return true;
}

void WindowPicture::Present(const uint32_t* pixels) {
  if (!texture_) return;
  lost_ = false;
  SDL_UpdateTexture(texture_, nullptr, pixels, kPitch);
  Show(0, kScreenHeight);
}

// The rows are painted straight into the picture's one copy, which keeps it for the
// next expose, resize or full-screen switch.
void WindowPicture::ShowRows(int first, int count, const Host::RowPainter& paint) {
  if (!texture_ || count <= 0) return;
  if (count == kScreenHeight) lost_ = false;
  const SDL_Rect band{0, first, kScreenWidth, count};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, &band, &pixels, &pitch) != 0) return;
  paint(static_cast<uint32_t*>(pixels), pitch / static_cast<int>(sizeof(uint32_t)), first, count);
  SDL_UnlockTexture(texture_);
  Show(first, count);
}

// The render target for sharp scaling, kept while the multiple stays the same.
bool WindowPicture::PrepareIntermediate(int multiple) {
  if (intermediate_ && intermediateMultiple_ == multiple) return true;
  if (intermediate_) SDL_DestroyTexture(intermediate_);
  intermediate_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    kScreenWidth * multiple, kScreenHeight * multiple);
  intermediateMultiple_ = intermediate_ ? multiple : 0;
  intermediateCurrent_ = false;
  if (!intermediate_) return false;
  SDL_SetTextureBlendMode(intermediate_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(intermediate_, SDL_ScaleModeLinear);
  return true;
}

void WindowPicture::ReleaseIntermediate() {
  if (intermediate_) SDL_DestroyTexture(intermediate_);
  intermediate_ = nullptr;
  intermediateMultiple_ = 0;
}

// The window-sized texture sharp scaling goes into, in the window's own pixel format
// where that is one of ours, so that showing it is a plain copy.
bool WindowPicture::PrepareFitted() {
  const window::PictureRect& d = fit_.dest;
  if (fitted_ && sharp_.PreparedFor(fit_.intermediate, d.w, d.h)) return true;
  if (!fitted_ || fittedWidth_ < d.w || fittedHeight_ < d.h) {
    ReleaseFitted();
    Uint32 format = SDL_GetWindowPixelFormat(window_);
    if (format != SDL_PIXELFORMAT_RGB888) format = SDL_PIXELFORMAT_ARGB8888;
    fitted_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, d.w, d.h);
    if (!fitted_) return false;
    SDL_SetTextureBlendMode(fitted_, SDL_BLENDMODE_NONE);
    fittedWidth_ = d.w;
    fittedHeight_ = d.h;
  }
  sharp_.Prepare(kScreenWidth, kScreenHeight, fit_.intermediate, d.w, d.h);
  fittedCurrent_ = false;
  return true;
}

void WindowPicture::ReleaseFitted() {
  if (fitted_) SDL_DestroyTexture(fitted_);
  fitted_ = nullptr;
  fittedWidth_ = fittedHeight_ = 0;
  sharp_ = {};
  onePass_ = false;
  fittedCurrent_ = false;
}

// Fits the picture to the window as it is now, so that a resize or a full-screen switch
// is answered by the very next frame, never by the old picture stretched.
void WindowPicture::Refit() {
  int outW = 0, outH = 0, winW = 0, winH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_GetWindowSize(window_, &winW, &winH);
  pointerScaleX_ = winW > 0 ? static_cast<double>(outW) / winW : 1;
  pointerScaleY_ = winH > 0 ? static_cast<double>(outH) / winH : 1;
  fit_ = window::FitPicture(outW, outH, scaling_);
  // The software renderer's texture hands back its own pixels when locked, which the
  // one-pass scaling reads; elsewhere a render target does it (or, without one, the
  // picture is smoothed straight from its own size).
  onePass_ = fit_.intermediate && keepsPicture_ && PrepareFitted();
  if (onePass_) {
    ReleaseIntermediate();
    return;
  }
  fittedCurrent_ = false;
  if (fit_.intermediate && !PrepareIntermediate(fit_.intermediate)) fit_.intermediate = 0;
}

// A frame mostly differs from the last in a few rows (the clock, a message, a button
// going down): only those are scaled and drawn again where that gives the same picture,
// which is what keeps a held key cheap.
void WindowPicture::Show(int first, int rows) {
  // The new rows go into whatever holds the scaled picture before any redraw uses it.
  int top = 0, bottom = 0;
  if (onePass_ && fittedCurrent_ && !ScaleRows(first, rows, top, bottom)) fittedCurrent_ = false;
  intermediateCurrent_ = false;
  // A band would cover the layer over it.
  const bool drawnBefore = keepsPicture_ && windowCurrent_ && !layered_;
  if (onePass_ && fittedCurrent_) {
    if (drawnBefore) {
      DrawBand(fitted_, {0, top, fit_.dest.w, bottom - top},
               {fit_.dest.x, fit_.dest.y + top, fit_.dest.w, bottom - top});
      return;
    }
  } else if (drawnBefore && !fit_.smooth && fit_.intermediate == 0) {
    const int from = first * fit_.dest.h / kScreenHeight;
    const int to = (first + rows) * fit_.dest.h / kScreenHeight;
    DrawBand(texture_, {0, first, kScreenWidth, rows},
             {fit_.dest.x, fit_.dest.y + from, fit_.dest.w, to - from});
    return;
  }
  Redraw();
}

// Picture rows [first, first + rows) scaled into the fitted texture; [top, bottom) are
// the rows of it they reach.
bool WindowPicture::ScaleRows(int first, int rows, int& top, int& bottom) {
  sharp_.RowsReached(first, rows, top, bottom);
  if (bottom <= top) return true;
  void* picture = nullptr;
  void* out = nullptr;
  int pitch = 0, outPitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &picture, &pitch) != 0) return false;
  const SDL_Rect band{0, top, fit_.dest.w, bottom - top};
  const bool locked = SDL_LockTexture(fitted_, &band, &out, &outPitch) == 0;
  if (locked) {
    constexpr int kWord = static_cast<int>(sizeof(uint32_t));
    sharp_.Scale(static_cast<const uint32_t*>(picture), pitch / kWord, top, bottom,
                 static_cast<uint32_t*>(out), outPitch / kWord);
    SDL_UnlockTexture(fitted_);
  }
  SDL_UnlockTexture(texture_);
  return locked;
}

// Only with the software renderer: the band's place in the window is exact, and the
// rest of the window keeps what the last frame put there. That renderer draws into the
// window's own surface, so only the band need go to the display, not the whole window
// (SDL_RenderPresent would send all of it, and wait for it).
void WindowPicture::DrawBand(SDL_Texture* texture, const window::PictureRect& src, const window::PictureRect& dest) {
  const SDL_Rect from{src.x, src.y, src.w, src.h};
  const SDL_Rect to{dest.x, dest.y, dest.w, dest.h};
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_RenderCopy(renderer_, texture, &from, &to);
  SDL_RenderFlush(renderer_);
  if (SDL_UpdateWindowSurfaceRects(window_, &to, 1) != 0) SDL_RenderPresent(renderer_);
}

void WindowPicture::Redraw() {
  if (!renderer_ || !texture_) return;
  Refit();
  SDL_Texture* shown = texture_;
  const SDL_Rect dest{fit_.dest.x, fit_.dest.y, fit_.dest.w, fit_.dest.h};
  const SDL_Rect fitted{0, 0, dest.w, dest.h};
  const SDL_Rect* part = nullptr;
  if (onePass_) {
    int top = 0, bottom = 0;
    if (!fittedCurrent_) fittedCurrent_ = ScaleRows(0, kScreenHeight, top, bottom);
    shown = fitted_;
    part = &fitted;
  } else if (fit_.intermediate) {
    if (!intermediateCurrent_) {
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
      SDL_SetRenderTarget(renderer_, intermediate_);
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      intermediateCurrent_ = true;
    }
    shown = intermediate_;
  } else {
    SDL_SetTextureScaleMode(texture_, fit_.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  ClearAroundPicture();
  SDL_RenderCopy(renderer_, shown, part, &dest);
  if (layered_) {
    SDL_SetTextureScaleMode(layerTexture_, scaling_ == window::Scaling::Nearest ? SDL_ScaleModeNearest
                                                                        : SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, layerTexture_, nullptr, &dest);
  }
  SDL_RenderPresent(renderer_);
  windowCurrent_ = true;
}

// The host's layer over the picture, in a texture of its own blended in as the window is
// drawn: the picture's copy never holds it.
void WindowPicture::SetLayer(const uint32_t* layer) {
  layered_ = false;
  if (layer && renderer_ && !layerTexture_) {
    layerTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    if (layerTexture_) SDL_SetTextureBlendMode(layerTexture_, SDL_BLENDMODE_BLEND);
  }
  if (layer && layerTexture_) {
    SDL_UpdateTexture(layerTexture_, nullptr, layer, kPitch);
    layered_ = true;
  }
  windowCurrent_ = false;
  Redraw();
}

void WindowPicture::SetScaling(window::Scaling scaling) {
  scaling_ = scaling;
  fittedCurrent_ = intermediateCurrent_ = windowCurrent_ = false;
  Redraw();
}

// The software renderer's streaming texture hands back its own pixels when locked (the
// one-pass scaling reads them the same way).
bool WindowPicture::Snapshot(std::vector<uint32_t>& pixels) {
  void* locked = nullptr;
  int pitch = 0;
  if (!texture_ || SDL_LockTexture(texture_, nullptr, &locked, &pitch) != 0) return false;
  pixels.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    std::copy_n(static_cast<const uint32_t*>(locked) + y * (pitch / 4), kScreenWidth,
                pixels.begin() + y * kScreenWidth);
  }
  SDL_UnlockTexture(texture_);
  return true;
}

// The border black. The software renderer draws over what the picture covers anyway, so
// only the border is filled: a whole window's worth of memory less to write.
void WindowPicture::ClearAroundPicture() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (!keepsPicture_) {
    SDL_RenderClear(renderer_);
    return;
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const window::PictureRect& d = fit_.dest;
  const SDL_Rect border[] = {{0, 0, w, d.y},
                             {0, d.y + d.h, w, h - d.y - d.h},
                             {0, d.y, d.x, d.h},
                             {d.x + d.w, d.y, w - d.x - d.w, d.h}};
  for (const SDL_Rect& r : border) {
    if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
  }
}

// SDL gives the pointer in window points, which may not be the renderer's pixels.
void WindowPicture::ToPicture(int windowX, int windowY, int& x, int& y) const {
  window::WindowToPicture(fit_.dest, static_cast<int>(windowX * pointerScaleX_),
                  static_cast<int>(windowY * pointerScaleY_), x, y);
}

std::string WindowPicture::RendererName() const {
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "";
  return info.name;
}

}  // namespace platform::sdl
