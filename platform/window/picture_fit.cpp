// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/picture_fit.h"

#include <algorithm>

#include "platform/video.h"

namespace platform::window {
namespace {

constexpr int kW = kScreenWidth;
constexpr int kH = kScreenHeight;
// What a window manager's title bar and border take from the usable height.
constexpr int kTitleBarAllowance = 32;

// The largest 4:3 rectangle inside width x height, the other side rounded to the
// nearest pixel (which never overshoots).
PictureRect Largest43(int width, int height) {
  PictureRect r;
  if (static_cast<long>(width) * 3 <= static_cast<long>(height) * 4) {
    r.w = width;
    r.h = (3 * width + 2) / 4;
  } else {
    r.h = height;
    r.w = (4 * height + 1) / 3;
  }
  return r;
}

PictureRect Centred(PictureRect r, int width, int height) {
  r.x = (width - r.w) / 2;
  r.y = (height - r.h) / 2;
  return r;
}

int WholeMultipleThatFits(int width, int height) {
  return std::min(width / kW, height / kH);
}

}  // namespace

PictureFit FitPicture(int width, int height, Scaling scaling) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  PictureFit fit;
  const int whole = WholeMultipleThatFits(width, height);
  if (scaling == Scaling::Integer && whole >= 1) {
    fit.dest = Centred({0, 0, kW * whole, kH * whole}, width, height);
    return fit;
  }
  fit.dest = Centred(Largest43(width, height), width, height);
  const bool exact = fit.dest.w % kW == 0 && fit.dest.w / kW * kH == fit.dest.h;
  if (exact || scaling == Scaling::Nearest) return fit;
  fit.smooth = true;
  // Shrinking needs no repeating first; enlarging repeats up to the next multiple.
  if (fit.dest.w > kW) fit.intermediate = fit.dest.w / kW + 1;
  return fit;
}

void WindowToPicture(const PictureRect& dest, int x, int y, int& px, int& py) {
  // Window pixel i covers picture pixel floor((i + 0.5) * 640 / w): the one whose span
  // holds the pixel's centre, which for whole multiples is exactly i / multiple.
  auto map = [](int i, int origin, int size, int full) {
    const long centre = 2L * (i - origin) + 1;
    const long p = centre * full / (2L * size);
    return static_cast<int>(std::clamp(centre < 0 ? 0L : p, 0L, static_cast<long>(full - 1)));
  };
  px = map(x, dest.x, dest.w, kW);
  py = map(y, dest.y, dest.h, kH);
}

void StartWindowSize(int usableWidth, int usableHeight, int& width, int& height) {
  const int room = usableHeight - kTitleBarAllowance;
  const int whole = WholeMultipleThatFits(usableWidth, room);
  if (whole >= 1) {
    width = kW * whole;
    height = kH * whole;
    return;
  }
  PictureRect r = Largest43(std::max(usableWidth, kMinimumWidth), std::max(room, kMinimumHeight));
  width = std::max(r.w, kMinimumWidth);
  height = std::max(r.h, kMinimumHeight);
}

}  // namespace platform::window
