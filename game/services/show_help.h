// SPDX-License-Identifier: GPL-3.0-or-later
// Help from the menu: the viewer with the clock off and the pointer hidden.
#pragma once

namespace morvant {

struct Game;

void ShowHelp(Game& g);

}  // namespace morvant
