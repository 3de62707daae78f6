// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the game's own text back off the screen, for the runner's `read`.
#pragma once
#include <cstdint>
#include <string>

#include "platform/video.h"

namespace platform::headless {

// The text of `length` cells of `font` (byte 0 the glyph height, then the glyphs of the
// codes 32 to 95, bit 7 leftmost) from text column `column` (1 = left edge) at pixel row
// `row`; with `doubleHeight` every glyph row covers two screen rows. A cell matches a
// glyph when its pixels take one colour where the glyph is set and another elsewhere
// (either way round); a cell that matches none reads as "?". The font's 0 and O are
// one shape: it reads as O beside a letter, else as 0.
std::string ReadText(const Video& video, const uint8_t* font, int column, int row, int length,
                     bool doubleHeight);

}  // namespace platform::headless
