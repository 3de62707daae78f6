// SPDX-License-Identifier: GPL-3.0-or-later
// Reads back text drawn in the game's font, so tests can check what the player sees: the
// runner's own reader (the one `read` uses), bound to the game's font.
#pragma once
#include <string>

#include "game/devices/font.h"
#include "platform/headless/screen_text.h"
#include "platform/video.h"

namespace morvant::testing {

// The characters of `length` cells from text column `column` at pixel row `row`; a cell
// that matches no glyph reads as "?".
inline std::string ReadText(const platform::Video& v, int column, int row, int length,
                            bool doubleHeight = false) {
  return platform::headless::ReadText(v, kFont, column, row, length, doubleHeight);
}

}  // namespace morvant::testing
