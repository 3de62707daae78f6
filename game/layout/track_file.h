// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT.TBL: the cursor picture and the switches, signals, whistle posts and track
// segments of the layout, read whole each time an assignment is set up.
#pragma once
#include "game/game.h"

namespace morvant {

// Fills the layout tables and their counts and draws four progress dots. A missing or
// broken file sets exitCode 9; the tables then keep what was read before the fault. A
// file is broken too when a record names a segment or a signal that the file does not
// have (a link, a switch's segments or signals, a signal's or a post's segment).
void LoadTrackSchematic(Game& g);

}  // namespace morvant
