// SPDX-License-Identifier: GPL-3.0-or-later
// The small pictures that change during play: drawn into the off-screen working area,
// erased from it again by restoring the schematic under them, and the consist-panel
// cells drawn straight onto the screen.
#pragma once
#include <cstdint>

namespace morvant {

struct Game;

// Pictures 1..48 are drawn with their origin at schematic column `x`, picture line `y`
// into the working area, which holds pages from `page` on; 49..88 erase picture n - 40
// with the bytes of the loaded picture, which holds pages from `base` on; 89..99 are
// drawn at screen byte column `x`, screen line `y`. Nothing is drawn unless
// scroll - 4 <= x <= scroll + 84. Parts falling outside their area are left out.
void DrawSprite(Game& g, int16_t n, int16_t x, int16_t y, int16_t page, int16_t scroll,
                int16_t base);

}  // namespace morvant
