// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/devices/text.h"

#include "game/devices/font.h"
#include "game/game.h"

namespace morvant {
namespace {

// The first byte after the visible screen: the hardware routine latched the background
// from it, and leaves it holding eight background pixels; kept so memory looks the same.
constexpr int kLatchByte = platform::kVisibleBytes;

void WriteCellRow(platform::Video& v, int offset, uint8_t mask, int fg, int bg) {
  if (offset < 0 || offset >= platform::kPlaneSize) return;
  for (int p = 0; p < 4; ++p) {
    const uint8_t fgBits = (fg >> p) & 1 ? mask : 0;
    const uint8_t bgBits = (bg >> p) & 1 ? static_cast<uint8_t>(~mask) : 0;
    v.plane[p][offset] = fgBits | bgBits;
  }
}

}  // namespace

void DrawText(Game& g, std::string_view text, int column, int row, int foreground,
              int background, int doubleHeight) {
  platform::Video& v = g.p.video;
  for (int p = 0; p < 4; ++p) v.plane[p][kLatchByte] = (background >> p) & 1 ? 0xFF : 0x00;
  const int height = kFont[0];
  const int lineStep = doubleHeight ? 2 : 1;
  int cells = 0;
  for (char c : text) {
    const auto code = static_cast<uint8_t>(c);
    if (code == 0) break;
    if (code < 32 || code > 95) continue;
    int d = platform::kBytesPerLine * row + (column - 1) + cells;
    const uint8_t* glyph = &kFont[1 + (code - 32) * height];
    for (int r = 0; r < height; ++r) {
      for (int k = 0; k < lineStep; ++k) {
        WriteCellRow(v, d, glyph[r], foreground, background);
        d += platform::kBytesPerLine;
      }
    }
    ++cells;
  }
}

}  // namespace morvant
