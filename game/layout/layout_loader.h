// SPDX-License-Identifier: GPL-3.0-or-later
// Sets up an assignment (new, restart, restore) and builds the set-up screen.
#pragma once

namespace morvant {

struct Game;

void LoadLayout(Game& g);

}  // namespace morvant
