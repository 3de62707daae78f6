// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assets/canvas.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

#include "game/devices/colours.h"
#include "game/devices/font.h"

namespace assets {

// Draws into a grid of colour numbers, one byte a pixel, and turns the result into bit planes or a
// PNG. The drawing methods end in Set, which drops points outside the picture and negative
// colours, so shapes may run over an edge and a caller can leave pixels untouched. Planes and
// WritePng read back through At, one looking at the bits of each number and the other looking it
// up in a palette. The game's palette is built once, on the first call.
const Palette& GamePalette() {
  static const Palette p = [] {
    Palette colours{};
    for (int c = 0; c < 16; ++c) {
      colours[c] = {morvant::kGameColours[c][0], morvant::kGameColours[c][1],
                    morvant::kGameColours[c][2]};
    }
    return colours;
  }();
  return p;
}

Canvas::Canvas(int width, int height, int colour)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height, static_cast<uint8_t>(colour)) {}

int Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

// A colour below 0 means leave the pixel as it is, which Text and Blit rely on for see-through
// parts. Others are cut to their low four bits, so 17 is stored as 1.
void Canvas::Set(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || colour < 0) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = static_cast<uint8_t>(colour & 15);
}

void Canvas::Fill(int x0, int y0, int x1, int y1, int colour) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) Set(x, y, colour);
}

void Canvas::Box(int x0, int y0, int x1, int y1, int colour) {
  Fill(x0, y0, x1, y0, colour);
  Fill(x0, y1, x1, y1, colour);
  Fill(x0, y0, x0, y1, colour);
  Fill(x1, y0, x1, y1, colour);
}

// Bresenham's line in whole numbers, both ends included. dy is kept negative, so err weighs the
// two directions against each other. From (0, 0) to (3, 1) err starts at 2 and the points are (0,
// 0), (1, 0), (2, 1), (3, 1).
void Canvas::Line(int x0, int y0, int x1, int y1, int colour) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    // Taken before either step, so that both tests judge the same error and a diagonal move can
    // happen in one pass.
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += stepX;
    if (e2 <= dx) err += dx, y0 += stepY;
  }
}

int Canvas::Text(int x, int y, std::string_view text, int fg, int bg, int sx, int sy) {
  const int h = morvant::kFont[0];
  int cx = x;
  for (char ch : text) {
    const int code = static_cast<unsigned char>(ch);
    // A skipped character does not move cx either, so the returned width counts only glyphs drawn.
    if (code < 32 || code > 95) continue;  // the font has no such glyph
    // Byte 0 of the font is the glyph height; the glyphs follow from code 32 on, one byte a row.
    // With a height of 10, 'A' (65) starts at 1 + 33 * 10 = 331.
    const uint8_t* glyph = &morvant::kFont[1 + (code - 32) * h];
    for (int r = 0; r < h; ++r)
      for (int b = 0; b < 8; ++b) {
        const int colour = (glyph[r] & (0x80 >> b)) ? fg : bg;
        Fill(cx + b * sx, y + r * sy, cx + b * sx + sx - 1, y + r * sy + sy - 1, colour);
      }
    cx += 8 * sx;
  }
  return cx - x;
}

void Canvas::Blit(const Canvas& from, int x, int y, int scale) {
  for (int fy = 0; fy < from.height(); ++fy)
    for (int fx = 0; fx < from.width(); ++fx)
      Fill(x + fx * scale, y + fy * scale, x + fx * scale + scale - 1, y + fy * scale + scale - 1,
           from.At(fx, fy));
}

std::array<std::vector<uint8_t>, 4> Canvas::Planes() const {
  std::array<std::vector<uint8_t>, 4> planes;
  const int bytesPerRow = (width_ + 7) / 8;
  for (int p = 0; p < 4; ++p) {
    // Plane 0 takes the bit worth 8 and plane 3 the bit worth 1: colour 12 sets its pixel in
    // planes 0 and 1 only. The leftmost of eight pixels goes to the top bit of its byte.
    const int bit = 8 >> p;
    planes[p].assign(static_cast<size_t>(bytesPerRow) * height_, 0);
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (At(x, y) & bit)
          planes[p][static_cast<size_t>(y) * bytesPerRow + x / 8] |= 0x80 >> (x % 8);
  }
  return planes;
}

bool WritePng(const std::string& path, const Canvas& canvas, const Palette& palette) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, so the cleanup for a failed write
  // stands here, ahead of the calls that may fail.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, canvas.width(), canvas.height(), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(canvas.width()) * 3);
  // Scales 0..63 to 0..255 with rounding: 63 gives 255, and 32 gives 8191 / 63 = 130.
  auto expand = [](uint8_t c) { return static_cast<uint8_t>((c * 255 + 31) / 63); };
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Rgb& c = palette[canvas.At(x, y) & 15];
      row[x * 3] = expand(c.r);
      row[x * 3 + 1] = expand(c.g);
      row[x * 3 + 2] = expand(c.b);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes what is still buffered, so a full disk may show only here.
  return std::fclose(f) == 0;
}

// The range is the one Text draws, so a text that passes loses no characters there. An empty text
// passes.
bool FontCanDraw(std::string_view text) {
  for (char ch : text) {
    const int code = static_cast<unsigned char>(ch);
    if (code < 32 || code > 95) return false;
  }
  return true;
}

}  // namespace assets
