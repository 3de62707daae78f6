// SPDX-License-Identifier: GPL-3.0-or-later
// The game's name in large letters, for the title picture and the frame's name plate:
// 20 x 20 pixel glyphs of the letters of MORVANT, where the 8 x 10 font scaled up would
// give blocks instead of diagonals.
#pragma once
#include <string_view>

#include "tools/assets/canvas.h"

namespace assets {

constexpr int kLetteringSize = 20;  // a glyph's cell, wide and high

// Whether the lettering holds every character (its letters and the space).
bool LetteringCanDraw(std::string_view text);
int LetteringWidth(std::string_view text, int sx);
// Draws text with its top-left corner at (x, y), each glyph pixel sx x sy; returns the
// width drawn.
int DrawLettering(Canvas& c, int x, int y, std::string_view text, int fg, int sx, int sy);

}  // namespace assets
