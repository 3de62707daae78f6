// SPDX-License-Identifier: GPL-3.0-or-later
// The four signals at the district boundaries follow the picture of the schematic that is
// loaded: the district in view is open, the others are closed off.
#pragma once

namespace morvant {

struct Game;

// Sets signals 8, 33, 34 and 35 for picture 1, 2 or 3: each either clear (aspect 1,
// nothing on its segment) or at stop (aspect 3, its code on its segment). Any other
// number changes nothing.
void SetDistrictSignals(Game& g, int picture);

}  // namespace morvant
