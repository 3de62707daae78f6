// SdlHost's drawing through an SDL renderer: where the window's pixels cannot be shared
// with the display server (Wayland, a remote X server), or when the player names a
// renderer. The streaming texture holds the picture's one copy; with the software
// renderer sharp scaling goes into a window-sized texture in one pass and changed rows
// go to the window alone, elsewhere through a render target at the next whole multiple.
#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include "platform/video.h"

namespace platform::sdl {
namespace {

constexpr int kPitch = kScreenWidth * static_cast<int>(sizeof(uint32_t));

}  // namespace

// SDL's renderer, and the texture that then holds the picture: where the pixels cannot
// be shared, or could no longer be (then the picture moves into the texture).
bool SdlHost::OpenRenderer() {
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_ || !CreateTexture()) return false;
  if (!picture_.empty()) {
    SDL_UpdateTexture(texture_, nullptr, picture_.data(), kPitch);
    pictureLost_ = false;
    picture_ = {};
  }
  // SDL's software renderer draws straight into the window's picture, which stays as
  // it is between frames; with the others each frame is drawn whole.
  keepsPicture_ = RendererName() == "software";
  return true;
}

bool SdlHost::CreateTexture() {
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (!texture_) return false;
  // Our pixels are opaque: a plain copy, not a blend, is what the picture needs.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  pictureLost_ = true;
  intermediateCurrent_ = false;
  return true;
}

void SdlHost::PresentToTexture(const uint32_t* pixels) {
  SDL_UpdateTexture(texture_, nullptr, pixels, kPitch);
  Show(0, kScreenHeight);
}

void SdlHost::PaintIntoTexture(int first, int count, const RowPainter& paint) {
  const SDL_Rect band{0, first, kScreenWidth, count};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, &band, &pixels, &pitch) != 0) return;
  paint(static_cast<uint32_t*>(pixels), pitch / static_cast<int>(sizeof(uint32_t)), first, count);
  SDL_UnlockTexture(texture_);
  Show(first, count);
}

// The render target for sharp scaling, kept while the multiple stays the same.
bool SdlHost::PrepareIntermediate(int multiple) {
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

void SdlHost::ReleaseIntermediate() {
  if (intermediate_) SDL_DestroyTexture(intermediate_);
  intermediate_ = nullptr;
  intermediateMultiple_ = 0;
}

// The window-sized texture sharp scaling goes into, in the window's own pixel format
// where that is one of ours, so that showing it is a plain copy.
bool SdlHost::PrepareFitted() {
  const PictureRect& d = fit_.dest;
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

void SdlHost::ReleaseFitted() {
  if (fitted_) SDL_DestroyTexture(fitted_);
  fitted_ = nullptr;
  fittedWidth_ = fittedHeight_ = 0;
  sharp_ = {};
  onePass_ = false;
  fittedCurrent_ = false;
}

// Fits the picture to the window as it is now, so that a resize or a full-screen switch
// is answered by the very next frame, never by the old picture stretched.
void SdlHost::Refit() {
  int outW = 0, outH = 0, winW = 0, winH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_GetWindowSize(window_, &winW, &winH);
  pointerScaleX_ = winW > 0 ? static_cast<double>(outW) / winW : 1;
  pointerScaleY_ = winH > 0 ? static_cast<double>(outH) / winH : 1;
  fit_ = FitPicture(outW, outH, scaling_);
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
void SdlHost::Show(int first, int rows) {
  // The new rows go into whatever holds the scaled picture before any redraw uses it.
  int top = 0, bottom = 0;
  if (onePass_ && fittedCurrent_ && !ScaleRows(first, rows, top, bottom)) fittedCurrent_ = false;
  intermediateCurrent_ = false;
  if (CatchUpWithWindow()) return;
  // Over the overlay a band would cover what the host draws there.
  if (OverlayVisible()) {
    Redraw();
    return;
  }
  const bool drawnBefore = keepsPicture_ && pictureCurrent_;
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
bool SdlHost::ScaleRows(int first, int rows, int& top, int& bottom) {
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
void SdlHost::DrawBand(SDL_Texture* texture, const PictureRect& src, const PictureRect& dest) {
  const SDL_Rect from{src.x, src.y, src.w, src.h};
  const SDL_Rect to{dest.x, dest.y, dest.w, dest.h};
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_RenderCopy(renderer_, texture, &from, &to);
  SDL_RenderFlush(renderer_);
  if (SDL_UpdateWindowSurfaceRects(window_, &to, 1) != 0) SDL_RenderPresent(renderer_);
  wait_.MarkStale();
}

void SdlHost::RedrawThroughRenderer() {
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
  DrawOverlay(fit_.dest);
  SDL_RenderPresent(renderer_);
  pictureCurrent_ = true;
  wait_.MarkStale();
}

// The border black. The software renderer draws over what the picture covers anyway, so
// only the border is filled: a whole window's worth of memory less to write.
void SdlHost::ClearAroundPicture() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (!keepsPicture_) {
    SDL_RenderClear(renderer_);
    return;
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const PictureRect& d = fit_.dest;
  const SDL_Rect border[] = {{0, 0, w, d.y},
                             {0, d.y + d.h, w, h - d.y - d.h},
                             {0, d.y, d.x, d.h},
                             {d.x + d.w, d.y, w - d.x - d.w, d.h}};
  for (const SDL_Rect& r : border) {
    if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
  }
}

}  // namespace platform::sdl
