#include "game/shell/not_built.h"

#include <cstdio>
#include <string>

#include "game/help/help_viewer.h"
#include "game/input/command_input.h"
#include "game/layout/layout_loader.h"
#include "game/operations/couplers.h"
#include "game/operations/dispatcher.h"
#include "game/operations/movement.h"
#include "game/operations/operations.h"
#include "game/operations/switches.h"
#include "game/services/crew_id.h"
#include "game/services/saved_assignments.h"
#include "game/services/settings.h"
#include "game/shell/game.h"
#include "game/shell/message_line.h"

namespace morvant {

void NotBuilt(Game& g, std::string_view routine) {
  std::fprintf(stderr, "MORVANT.OVL: %.*s is not built yet\n", static_cast<int>(routine.size()),
               routine.data());
  g.s.exitCode = 13;
}

// A command of operations that is not written yet says so on the message line and the
// game goes on.
void NotBuiltCommand(Game& g, std::string_view routine) {
  std::fprintf(stderr, "MORVANT.OVL: %.*s is not built yet\n", static_cast<int>(routine.size()),
               routine.data());
  g.s.msgText = "THIS COMMAND IS NOT AVAILABLE YET";
  ShowMessage(g, 4);
}

// Each of these goes when its module lands.
void SaveAssignment(Game& g) { NotBuilt(g, "SaveAssignment"); }
void PickSavedFile(Game& g) { NotBuilt(g, "PickSavedFile"); }
void ReadSavedFile(Game& g) { NotBuilt(g, "ReadSavedFile"); }
void ShowHelpText(Game& g) { NotBuilt(g, "ShowHelpText"); }

}  // namespace morvant
