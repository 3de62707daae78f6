// Reads back text drawn in the game's font, so tests can check what the player sees.
#pragma once
#include <string>

#include "game/devices/font.h"
#include "platform/video.h"

namespace morvant::testing {

// The characters of `length` cells from text column `column` at pixel row `row`: a pixel
// that is not `background` is a glyph pixel. A cell that matches no glyph reads as "~".
inline std::string ReadText(const platform::Video& v, int column, int row, int length,
                            int background, bool doubleHeight = false) {
  const int height = kFont[0];
  const int step = doubleHeight ? 2 : 1;
  std::string text;
  for (int cell = 0; cell < length; ++cell) {
    const int x0 = 8 * (column - 1 + cell);
    char found = '~';
    for (int code = 32; code <= 95 && found == '~'; ++code) {
      bool same = true;
      for (int r = 0; r < height && same; ++r) {
        for (int k = 0; k < step && same; ++k) {
          for (int b = 0; b < 8 && same; ++b) {
            const bool ink = v.Pixel(x0 + b, row + r * step + k) != background;
            const bool glyph = (kFont[1 + (code - 32) * height + r] >> (7 - b)) & 1;
            same = ink == glyph;
          }
        }
      }
      if (same) found = static_cast<char>(code);
    }
    text += found;
  }
  return text;
}

}  // namespace morvant::testing
