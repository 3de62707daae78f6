// SPDX-License-Identifier: GPL-3.0-or-later
// The dots that count the steps of a load along the bottom of the screen.
#pragma once
#include "game/game.h"

namespace morvant {

// Draws one dot at (progressX, progressY) and moves progressX on to the next place.
void DrawProgressDot(Game& g);

}  // namespace morvant
