// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the sprite set for review: every picture with its number, the consist panel as
// the game lays it out, and short trains on level and sloped track with their couplers,
// so that a fault of shape or placement shows at a glance.
#include <cstdio>
#include <string>

#include "game/devices/sprites/sprite_set.h"
#include "tools/assets/canvas.h"

namespace {

namespace sp = morvant::sprites;

constexpr int kBackground = 1;  // the schematic's ground
constexpr int kTrack = 12;

// Draws picture n with its origin at pixel (x, y), as the game places it.
void DrawAt(assets::Canvas& c, int n, int x, int y) {
  const sp::Picture& p = sp::Get(n);
  const int left = x + 8 * p.columnOffset, top = y + p.lineOffset;
  for (int py = 0; py < p.rows; ++py)
    for (int px = 0; px < p.width; ++px) c.Set(left + px, top + py, p.Pixel(px, py));
}

void Label(assets::Canvas& c, int x, int y, int n) {
  c.Text(x, y, std::to_string(n), 15);
}

// A row of pictures, each in a cell of `cell` pixels with its number above it.
void PictureRow(assets::Canvas& c, int y, std::initializer_list<int> numbers, int cell) {
  int x = 8;
  for (int n : numbers) {
    const sp::Picture& p = sp::Get(n);
    Label(c, x, y, n);
    DrawAt(c, n, x - 8 * p.columnOffset, y + 14 - p.lineOffset);
    x += cell;
  }
}

// A train of the given vehicles standing four segments (64 pixels, or 64 x 32 on a
// slope) apart, with couplers between them, on a track line through the origins.
void Train(assets::Canvas& c, int x, int y, int slope, std::initializer_list<int> vehicles) {
  const int rise = slope == 1 ? -32 : slope == 2 ? 32 : 0;
  const int count = static_cast<int>(vehicles.size());
  c.Line(x - 40, y - rise * 40 / 64, x + 64 * count, y + rise * count, kTrack);
  int k = 0;
  for (int v : vehicles) {
    (void)v;
    if (k + 1 < count) DrawAt(c, 9, x + 64 * k + 32, y + rise * k + rise / 2);
    ++k;
  }
  k = 0;
  for (int v : vehicles) {
    const int picture = 10 + 10 * slope + (v == 10 ? 0 : v);
    DrawAt(c, picture, x + 64 * k, y + rise * k);
    ++k;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  try {
    assets::Canvas c(720, 560, kBackground);
    PictureRow(c, 4, {1, 2, 3, 9, 41, 42, 43, 44, 45, 46, 47, 48}, 56);
    PictureRow(c, 44, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 4}, 64);
    PictureRow(c, 90, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 5}, 64);
    PictureRow(c, 158, {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 6}, 64);
    // The consist panel: ten cells straight onto the screen, as the game draws them.
    c.Fill(0, 226, 719, 262, 0);
    for (int k = 0; k < 11; ++k) {
      const sp::Picture& p = sp::Get(89 + k);
      Label(c, 8 + 64 * k, 226, 89 + k);
      for (int y = 0; y < p.rows; ++y)
        for (int x = 0; x < p.width; ++x) c.Set(8 + 64 * k + x, 237 + y, p.Pixel(x, y));
    }
    Train(c, 60, 300, 0, {10, 1, 2, 3, 9});
    Train(c, 420, 300, 0, {4, 5, 6, 7});
    Train(c, 60, 460, 1, {10, 8, 9});
    Train(c, 300, 380, 2, {10, 4, 6, 9});
    assets::Canvas zoomed(2 * c.width(), 2 * c.height());
    zoomed.Blit(c, 0, 0, 2);  // pixel art is judged at twice its size
    if (!assets::WritePng(argv[1], zoomed, assets::GamePalette())) {
      std::fprintf(stderr, "cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sprite set: %s\n", e.what());
    return 1;
  }
  return 0;
}
