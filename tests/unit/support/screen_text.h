// Reads back text drawn in the game's font, so tests can check what the player sees.
#pragma once
#include <string>

#include "game/devices/font.h"
#include "platform/video.h"

namespace morvant::testing {

// Whether the cell at pixel (x0, y0) shows the glyph of `code`: a pixel that is not
// `background` is a glyph pixel.
inline bool CellShows(const platform::Video& v, int x0, int y0, int code, int background,
                      bool doubleHeight) {
  const int height = kFont[0];
  const int step = doubleHeight ? 2 : 1;
  for (int r = 0; r < height * step; ++r) {
    const uint8_t bits = kFont[1 + (code - 32) * height + r / step];
    for (int b = 0; b < 8; ++b) {
      const bool ink = v.Pixel(x0 + b, y0 + r) != background;
      if (ink != (((bits >> (7 - b)) & 1) != 0)) return false;
    }
  }
  return true;
}

// The characters of `length` cells from text column `column` at pixel row `row`. A cell
// that matches no glyph reads as "~". "O" and "0" share a glyph: the letter wins.
inline std::string ReadText(const platform::Video& v, int column, int row, int length,
                            int background, bool doubleHeight = false) {
  std::string text;
  for (int cell = 0; cell < length; ++cell) {
    char found = '~';
    for (int code = 32; code <= 95; ++code) {
      if (CellShows(v, 8 * (column - 1 + cell), row, code, background, doubleHeight)) {
        found = static_cast<char>(code);
      }
    }
    text += found;
  }
  return text;
}

}  // namespace morvant::testing
