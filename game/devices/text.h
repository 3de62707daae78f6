// SPDX-License-Identifier: GPL-3.0-or-later
// Text in the game's own 8 x 10 font, straight into display memory.
#pragma once
#include <cstdint>
#include <string_view>

namespace morvant {

struct Game;

// Draws `text` up to its first character 0 from text column `column` (1 = left edge) at
// pixel row `row`; codes outside 32..95 take no cell. Every pixel of each cell is painted.
void DrawText(Game& g, std::string_view text, int column, int row, int foreground,
              int background, int doubleHeight);

}  // namespace morvant
