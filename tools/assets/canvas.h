// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of colour numbers (0..15) that the asset tools draw into, and the ways out of
// it: bit planes for the game's files, PNG for the previews.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

struct Rgb {
  uint8_t r, g, b;  // 6-bit components, 0..63
};
using Palette = std::array<Rgb, 16>;

// The game's colours at full brightness.
const Palette& GamePalette();

class Canvas {
 public:
  Canvas(int width, int height, int colour = 0);
  int width() const { return width_; }
  int height() const { return height_; }
  int At(int x, int y) const;  // -1 outside
  void Set(int x, int y, int colour);
  void Fill(int x0, int y0, int x1, int y1, int colour);  // inclusive corners
  void Box(int x0, int y0, int x1, int y1, int colour);   // outline
  void Line(int x0, int y0, int x1, int y1, int colour);
  // Text in the game's 8 x 10 font, each glyph pixel scaled to sx x sy; a background
  // below 0 leaves the cell's other pixels alone. Returns the width drawn in pixels.
  int Text(int x, int y, std::string_view text, int fg, int bg = -1, int sx = 1, int sy = 1);
  void Blit(const Canvas& from, int x, int y, int scale = 1);
  // Bit planes in the order intensity, red, green, blue; `bytesPerRow` = width / 8.
  std::array<std::vector<uint8_t>, 4> Planes() const;

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

// Writes an 8-bit RGB PNG; `shown(c)` gives the palette entry that shows colour c.
bool WritePng(const std::string& path, const Canvas& canvas, const Palette& palette);

// Whether every character is one the game's font can draw (codes 32 to 95).
bool FontCanDraw(std::string_view text);

}  // namespace assets
