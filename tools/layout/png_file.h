// SPDX-License-Identifier: GPL-3.0-or-later
// Preview images: an indexed canvas written as RGB PNG in the game's palette.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/layout/schematic_picture.h"

namespace morvant::layout {

// 6-bit palette components shown as 8 bits: (c * 255 + 31) / 63.
bool WritePng(const std::string& path, const Canvas& c, int scale = 1);

// A picture in 8-bit sRGB, for previews of colours outside the palette (how a colour
// blind player sees it).
struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // three bytes per pixel, row by row
  RgbImage(int w, int h) : width(w), height(h), rgb(size_t(w) * h * 3, 0) {}
  void Set(int x, int y, const std::array<uint8_t, 3>& c) {
    if (x >= 0 && y >= 0 && x < width && y < height)
      for (int k = 0; k < 3; ++k) rgb[(size_t(y) * width + x) * 3 + k] = c[k];
  }
};
bool WritePng(const std::string& path, const RgbImage& image, int scale = 1);

}  // namespace morvant::layout
