// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics layer the game draws with: lines, boxes, circles, fills, saved screen
// rectangles and text in the 8 x 16 character grid, all on the 640 x 480 planar screen.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/video.h"

namespace platform {

enum class PutMode { Overwrite, Inverted, Xor };

class Graphics {
 public:
  explicit Graphics(Video& video) : video_(video) {}

  // Lines and boxes clip to the screen. `pattern` is a 16-bit dash mask: bit 15 is the
  // first pixel of each group of 16 along the line (or around the box outline).
  void Line(int x1, int y1, int x2, int y2, int colour, uint16_t pattern = 0xFFFF);
  void Box(int x1, int y1, int x2, int y2, int colour, uint16_t pattern = 0xFFFF);
  void FilledBox(int x1, int y1, int x2, int y2, int colour, uint16_t pattern = 0xFFFF);
  void Circle(int cx, int cy, int radius, int colour);
  // Fills the region around (x, y) bounded by `border` with `colour`.
  void FloodFill(int x, int y, int colour, int border);

  // Save-rectangle format, as 16-bit words: word 0 the width in pixels, word 1 the height,
  // then per row the four plane rows blue, green, red, intensity of (width + 7) / 8 bytes
  // each, low byte of each word first, leftmost pixel in the most significant bit.
  std::vector<int16_t> SaveRect(int x1, int y1, int x2, int y2) const;
  static int SaveRectWords(int width, int height);
  // Puts a saved rectangle with its top left at (x, y); parts off the screen are dropped,
  // and a buffer too short for its stated size puts only what it holds.
  void PutRect(int x, int y, const int16_t* words, int wordCount, PutMode mode);
  void PutRect(int x, int y, const std::vector<int16_t>& words, PutMode mode) {
    PutRect(x, y, words.data(), static_cast<int>(words.size()), mode);
  }

  // Code page 437 text in the 8 x 16 grid: `row` 1..30, `column` 1..80.
  void DrawChar(int row, int column, uint8_t code, int fg, int bg);

 private:
  Video& video_;
};

// The 8 x 16 glyphs of code page 437 (256 glyphs, 16 rows, bit 7 leftmost).
const uint8_t* Glyph8x16(uint8_t code);

}  // namespace platform
