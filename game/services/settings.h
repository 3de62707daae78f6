// SPDX-License-Identifier: GPL-3.0-or-later
// The run options from MORVANT.INI, read once at start-up. The layout's constants are
// copied into the shared state at the same time; their values are the layout's own
// (game/layout/layout_roles.h).
#pragma once
#include <cstdint>

#include "game/game.h"

namespace morvant {

// Fills the settings and copies the layout constants. exitCode: 0 done, 7 the file is missing or
// invalid, 13 a value that passes the file's checks but breaks what is derived from it,
// 14 the sound routine could not start.
void ReadSettings(Game& g);

}  // namespace morvant
