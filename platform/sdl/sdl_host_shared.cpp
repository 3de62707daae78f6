// SdlHost's drawing into the window's pixels shared with a local X server: the picture
// scaled straight into them, only the window rows a frame's changed rows reach sent.
#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>

#include "platform/video.h"

namespace platform::sdl {

// The window shown whole at width x height. The shared pixels are drawn again only when
// the size is new to them (they hold the frame at every size they are given): the
// border black, the picture scaled into its place.
void SdlHost::RedrawShared(int w, int h) {
  if (w != shared_->width() || h != shared_->height()) {
    if (!shared_->Size(w, h)) {
      // No memory to share at this size: SDL's renderer takes over for good.
      shared_.reset();
      wait_.OnNewSize(nullptr);
      if (OpenRenderer()) Redraw();
      return;
    }
    pointerScaleX_ = pointerScaleY_ = 1;
    fit_ = FitPicture(w, h, scaling_);
    const PictureRect& d = fit_.dest;
    const int multiple = fit_.intermediate ? fit_.intermediate
                         : fit_.smooth     ? 1
                                           : SharpScale::kNearest;
    if (!sharp_.PreparedFor(multiple, d.w, d.h)) {
      sharp_.Prepare(kScreenWidth, kScreenHeight, multiple, d.w, d.h);
    }
    ClearAroundShared();
    ScaleIntoShared(0, d.h);
  }
  shared_->Send({0, 0, w, h});
  pictureCurrent_ = true;
  wait_.MarkStale();
}

// Only the window rows the changed picture rows reach are scaled and sent. They go into
// the shared pixels first, so that whatever redraw comes of the window's news shows them.
void SdlHost::ShowShared(int first, int rows) {
  int top = 0, bottom = 0;
  const bool scaled = shared_->width() > 0;
  if (scaled) {
    sharp_.RowsReached(first, rows, top, bottom);
    ScaleIntoShared(top, bottom);
  }
  if (CatchUpWithWindow()) return;
  if (!pictureCurrent_ || !scaled) {
    Redraw();
    return;
  }
  if (bottom <= top) return;
  const PictureRect& d = fit_.dest;
  shared_->Send({d.x, d.y + top, d.w, bottom - top});
  wait_.MarkStale();
}

// Rows [top, bottom) of the fitted picture.
void SdlHost::ScaleIntoShared(int top, int bottom) {
  const PictureRect& d = fit_.dest;
  const int pitch = shared_->pitch();
  uint32_t* out = shared_->pixels() + static_cast<long>(d.y + top) * pitch + d.x;
  sharp_.Scale(picture_.data(), kScreenWidth, top, bottom, out, pitch);
}

void SdlHost::ClearAroundShared() {
  const PictureRect& d = fit_.dest;
  const int pitch = shared_->pitch();
  uint32_t* pixels = shared_->pixels();
  const int h = shared_->height();
  constexpr uint32_t kBlack = 0xFF000000u;
  std::fill_n(pixels, static_cast<long>(d.y) * pitch, kBlack);
  std::fill(pixels + static_cast<long>(d.y + d.h) * pitch, pixels + static_cast<long>(h) * pitch,
            kBlack);
  for (int y = d.y; y < d.y + d.h; ++y) {
    uint32_t* row = pixels + static_cast<long>(y) * pitch;
    std::fill(row, row + d.x, kBlack);
    std::fill(row + d.x + d.w, row + pitch, kBlack);
  }
}

}  // namespace platform::sdl
