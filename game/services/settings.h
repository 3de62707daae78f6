// The settings file MORVANT.INI.
#pragma once

namespace morvant {

struct Game;

// Reads and checks MORVANT.INI, sets the run options and the layout constants; on a
// failure exitCode is 7, 13 or 14.
void ReadSettings(Game& g);

}  // namespace morvant
