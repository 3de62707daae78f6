// SPDX-License-Identifier: GPL-3.0-or-later
// Where the 640 x 480 picture goes in a window of any size, and how a point of the window
// leads back to a pixel of the picture. Plain arithmetic, kept apart from SDL so that
// every size can be checked without a display.
#pragma once

namespace platform::window {

// How the picture is enlarged.
//   Sharp:   the largest 4:3 area the window holds. Whole multiples are pixel-exact;
//            between them each pixel is first repeated up to the next whole multiple and
//            that is then smoothed down, so edges stay crisp and pixels even.
//   Integer: whole multiples only, the rest of the window black.
//   Nearest: the largest 4:3 area, each window pixel taking its nearest picture pixel.
// In a window smaller than 640 x 480 every choice shrinks the picture to fit (smoothed,
// except Nearest): nothing is ever cut off.
enum class Scaling { Sharp, Integer, Nearest };

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PictureRect&) const = default;
};

struct PictureFit {
  PictureRect dest;  // in the window's pixels, centred
  // Sharp between multiples: the whole multiple the picture is first repeated to
  // (0 when it goes straight to `dest`).
  int intermediate = 0;
  bool smooth = false;  // the last step to `dest` filters linearly
  bool operator==(const PictureFit&) const = default;
};

// The picture's place in a window of width x height pixels.
PictureFit FitPicture(int width, int height, Scaling scaling);

// The picture pixel under window pixel (x, y); over the black border the nearest edge
// pixel of the picture.
void WindowToPicture(const PictureRect& dest, int x, int y, int& px, int& py);

// The window size to open with on a desktop whose usable area is width x height: the
// largest whole multiple of 640 x 480 that fits with room for a title bar, or when not
// even one does, the largest 4:3 size that fits (never below 320 x 240).
void StartWindowSize(int usableWidth, int usableHeight, int& width, int& height);

// The smallest window the picture is shown in.
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;

}  // namespace platform::window
