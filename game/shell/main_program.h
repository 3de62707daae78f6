// SPDX-License-Identifier: GPL-3.0-or-later
// The game program MORVANT.OVL from start to end.
#pragma once

namespace platform {
class Platform;
}

namespace morvant {

// Runs the game on `p` and returns its exit code.
int GameMain(platform::Platform& p);

}  // namespace morvant
