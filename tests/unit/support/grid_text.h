// SPDX-License-Identifier: GPL-3.0-or-later
// Reads back text printed in the graphics mode's 8 x 16 character grid, so tests can
// check what the player sees in the help pages and the file picker.
#pragma once
#include <string>

#include "platform/graphics.h"
#include "platform/video.h"

namespace morvant::testing {

// Whether the cell at text row `row`, column `column` (both from 1) shows `code` in `fg`
// on `bg`.
inline bool GridCellShows(const platform::Video& v, int row, int column, int code, int fg, int bg) {
  const uint8_t* glyph = platform::Glyph8x16(static_cast<uint8_t>(code));
  for (int r = 0; r < 16; ++r) {
    for (int b = 0; b < 8; ++b) {
      const int want = (glyph[r] >> (7 - b)) & 1 ? fg : bg;
      if (v.Pixel(8 * (column - 1) + b, 16 * (row - 1) + r) != want) return false;
    }
  }
  return true;
}

// The printable characters of `length` cells; a cell that shows none of them reads "~".
inline std::string ReadGrid(const platform::Video& v, int row, int column, int length, int fg = 15,
                            int bg = 0) {
  std::string text;
  for (int cell = 0; cell < length; ++cell) {
    char found = '~';
    for (int code = 32; code < 127 && found == '~'; ++code) {
      if (GridCellShows(v, row, column + cell, code, fg, bg)) found = static_cast<char>(code);
    }
    text += found;
  }
  return text;
}

}  // namespace morvant::testing
