// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/services/show_help.h"

#include "game/devices/pointer.h"
#include "game/game.h"
#include "game/help/help_viewer.h"

namespace morvant {

// Runs the help viewer with no clock tick drawing over it, then enables the clock event even if it
// was off on entry.
void ShowHelp(Game& g) {
  g.p.DisableClockEvent();
  HidePointer(g);
  ShowHelpText(g);
  ShowPointer(g);
  g.p.EnableClockEvent();
}

}  // namespace morvant
