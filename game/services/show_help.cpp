#include "game/services/show_help.h"

#include "game/devices/pointer.h"
#include "game/help/help_viewer.h"
#include "game/shell/game.h"

namespace morvant {

void ShowHelp(Game& g) {
  g.p.DisableClockEvent();
  HidePointer(g);
  ShowHelpText(g);
  ShowPointer(g);
  g.p.EnableClockEvent();
}

}  // namespace morvant
