// The run options from MORVANT.INI, read once at start-up, and the layout constants that
// go with them.
#pragma once
#include <cstdint>

#include "game/game.h"

namespace morvant {

// Fills the settings and the layout constants. exitCode: 0 done, 7 the file is missing or
// invalid, 13 a value that passes the file's checks but breaks what is derived from it,
// 14 the sound routine could not start.
void ReadSettings(Game& g);

}  // namespace morvant
