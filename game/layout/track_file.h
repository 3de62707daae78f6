// MORVANT.TBL: the cursor picture and the switches, signals, whistle posts and track
// segments of the layout, read whole each time an assignment is set up.
#pragma once
#include "game/game.h"

namespace morvant {

// Fills the layout tables and their counts and draws four progress dots. A missing or
// broken file sets exitCode 9; the tables then keep what was read before the fault.
void LoadTrackSchematic(Game& g);

}  // namespace morvant
