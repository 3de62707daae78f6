// SPDX-License-Identifier: GPL-3.0-or-later
// The game program from start to end: start-up, the loop between operations and the
// main menu, and the two ways out.
#include "game/shell/main_program.h"

#include <memory>
#include <new>
#include <string>

#include "game/devices/message_line.h"
#include "game/devices/palette.h"
#include "game/devices/pointer.h"
#include "game/exit_codes.h"
#include "game/game.h"
#include "game/layout/layout_loader.h"
#include "game/operations/operations.h"
#include "game/services/crew_id.h"
#include "game/services/saved_assignments.h"
#include "game/services/settings.h"
#include "game/services/show_help.h"
#include "game/shell/clock_tick.h"
#include "game/shell/main_menu.h"
#include "game/shell/state_dump.h"

namespace morvant {
namespace {

constexpr int kMinimumFreeMemory = 120000;

enum Choice : int16_t {
  kNew = 1, kContinue, kRestart, kSave, kRestore, kRunOptions, kChangeCrews, kHelp, kQuit
};

bool EnoughMemory() {
  std::unique_ptr<char[]> probe(new (std::nothrow) char[kMinimumFreeMemory]);
  return probe != nullptr;
}

void FadeOut(Game& g) { PaletteRequest(g, kPaletteFadeOut); }

// The short exit: text mode, the exit code written as a number prints, and the end.
int ExitShort(Game& g) {
  g.p.SetMode(platform::kModeText);
  g.p.console.Write(" " + std::to_string(g.s.exitCode) + " \r\n");
  return g.s.exitCode;
}

// The fading exit: the screen fades out first, then the short exit.
int ExitFading(Game& g) {
  FadeOut(g);
  return ExitShort(g);
}

bool StartUp(Game& g) {
  platform::Platform& p = g.p;
  if (!p.SetMode(platform::kModeGraphics)) {
    g.s.exitCode = exit_code::kProgramError;  // no screen to play on
    return false;
  }
  p.video.SetIdentityAttributes();
  PaletteRequest(g, kPaletteLoad);
  p.random.Seed(p.TimeOfDay());
  ReadSettings(g);
  if (g.s.exitCode > 0) return false;
  LoadLayout(g);
  if (g.s.exitCode > 0) return false;
  p.RegisterClockEvent([&g] { ClockTick(g); });
  return true;
}

// Before every entry into operations: mend the strip the menu panel covered, and enter
// through one tick of the clock (every entry costs a game minute while it runs).
void PrepareOperations(Game& g) {
  SharedState& s = g.s;
  g.p.graphics.FilledBox(110, 164, 500, 168, 1);
  g.shell.clockAmPm = s.clockHour <= 11 ? " AM" : " PM";
  g.shell.clockHour12 = static_cast<int16_t>(s.clockHour > 12 ? s.clockHour - 12 : s.clockHour);
  s.clockBusy = -1;
  const bool dayRunning = s.assignmentOver == 0;
  ClockTick(g);
  // A day that ends on this very tick keeps its message on the line: the prompt would
  // replace it before the player could see it.
  if (!(dayRunning && s.assignmentOver != 0)) ShowMessage(g, kMessagePrompt);
  s.clockBusy = 0;
}

void Reload(Game& g, int16_t& request) {
  HidePointer(g);
  request = -1;
  LoadLayout(g);
}

enum class Next { Operations, Menu, RunOptions, Quit };

// Carries out one menu choice; tells where the main loop goes on.
Next Dispatch(Game& g, int16_t action) {
  SharedState& s = g.s;
  switch (action) {
    case kNew:
      Reload(g, s.newRequested);
      return Next::Operations;
    case kContinue:
      break;
    case kRestart:
      Reload(g, s.restartRequested);
      return Next::Operations;
    case kSave:
      SaveAssignment(g);
      break;
    case kRestore:
      PickSavedFile(g);
      if (s.restoreRequested) {
        LoadLayout(g);
        return Next::Operations;
      }
      break;
    case kRunOptions:
      if (RunOptionsConfirmed(g)) return Next::RunOptions;
      break;  // kept playing, as after CONTINUE
    case kChangeCrews:
      s.crewId.clear();
      EnterCrewId(g);
      break;
    case kHelp:
      ShowHelp(g);
      break;
    case kQuit:
      s.exitCode = exit_code::kQuit;
      return Next::Quit;
    default:
      return Next::Menu;
  }
  FadeOut(g);
  return Next::Operations;
}

// A close of the window asks first while an assignment would end with it.
void TellHostWhetherAssignmentRuns(Game& g) { g.p.SetAssignmentRunning(g.s.assignmentOver == 0); }

int Run(Game& g) {
  if (!EnoughMemory()) {
    g.s.exitCode = exit_code::kNoMemory;
    return ExitShort(g);
  }
  if (!StartUp(g)) return ExitFading(g);
  for (;;) {
    if (g.s.exitCode > 0) return ExitFading(g);
    PrepareOperations(g);
    TellHostWhetherAssignmentRuns(g);
    RunOperations(g);
    TellHostWhetherAssignmentRuns(g);
    if (g.s.exitCode > 0) return ExitFading(g);
    Next next;
    do {
      MainMenu(g, g.shell.menuChoice);
      g.shell.menuAction = g.shell.menuChoice;
      next = Dispatch(g, g.shell.menuAction);
      TellHostWhetherAssignmentRuns(g);
    } while (next == Next::Menu);
    g.p.SetAssignmentRunning(false);
    if (next == Next::Quit) return ExitFading(g);
    if (next == Next::RunOptions) {
      FadeOut(g);
      g.p.SetMode(platform::kModeText);
      return exit_code::kRunOptions;
    }
  }
}

}  // namespace

int GameMain(platform::Platform& p) {
  auto game = std::make_unique<Game>(p);
  Game& g = *game;
  p.SetStateReporter([&g] { return DumpState(g).dump(); }, [&g] { return StateChecksum(g); });
  try {
    return Run(g);
  } catch (const platform::QuitRequested&) {
    // Closing the window is the menu's QUIT, and like the menu it leaves with the clock
    // event off: the window may close during a wait that has it on, and a tick in the
    // last fade would draw, sound, or wait for an answer nobody can give.
    p.DisableClockEvent();
    g.s.exitCode = exit_code::kQuit;
    return ExitFading(g);
  } catch (const platform::ProgramExit& e) {
    return e.code;
  }
}

}  // namespace morvant
