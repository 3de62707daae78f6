// SPDX-License-Identifier: GPL-3.0-or-later
// The player's choice of how the signal lamps look: with shapes as well as colours (the
// default, readable without telling colours apart) or as plain coloured lamps. The host
// keeps it with the window options and sets it here; the game's sprite drawing asks for
// it each time it draws a lamp, and the operating screen draws its scene again when the
// choice changed since it last drew it, so a change shows at once. It changes only
// pixels of the lamps, never the game's rules, its state or its files.
#pragma once

namespace platform {

void SetSignalShapes(bool shapes);
bool SignalShapes();
// How many times the choice has changed: a scene drawn at another count is out of date.
unsigned SignalShapesChanges();

}  // namespace platform
