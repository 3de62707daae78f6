// SPDX-License-Identifier: GPL-3.0-or-later
// morvant-headless: runs the game, the launcher or the installer on the test backend.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <iostream>
#include <string>
#include <vector>

#include "game/devices/font.h"
#include "game/shell/main_program.h"
#include "launcher/chain/children_inside.h"
#include "platform/headless/runner.h"
#include "platform/outside_text.h"
#include "platform/platform.h"

namespace {

using platform::headless::Program;

// Turns the command line into options, maps the chosen program's name to an entry function and
// hands both to RunHeadless with the game's font and the standard streams. An unknown name maps to
// null, which main reports instead of running. Whatever fails before the run goes to standard
// error and ends with 2; after that the exit code is the one RunHeadless returns.
Program ProgramNamed(const std::string& name) {
  if (name == "game") return morvant::GameMain;
  if (name == "launcher") return morvant::chain::LauncherWithChildrenInside;
  if (name == "install") return morvant::chain::InstallerWithChildrenInside;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The transcript is the same bytes on every system: no CR put before each line end.
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
#endif
  std::string error;
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto options = platform::headless::ParseCommandLine(args, error);
  if (!options) {
    std::cerr << "morvant-headless: " << error << "\n"
              << "usage: morvant-headless [--program game|launcher|install] [--dir DIR]"
                 " [--script FILE] [--clock HH:MM:SS] [--date YYYY-MM-DD] [--no-mouse]"
                 " [--limit SECONDS]\n"
                 "       [--record FILE | --replay FILE [--at IDLE-POINT] [--any-build]]\n";
    return 2;
  }
  // Has to come before ProgramNamed: a replay runs the program named in its recording, which
  // overwrites the one taken from the command line. A recording whose program cannot be determined
  // ends here.
  if (!options->replayPath.empty()) {
    const auto recorded = platform::headless::RecordedProgram(options->replayPath, error);
    if (!recorded) {
      std::cerr << "morvant-headless: " << error << "\n";
      return 2;
    }
    options->program = *recorded;
  }
  const Program program = ProgramNamed(options->program);
  if (!program) {
    std::cerr << "morvant-headless: the program \"" << platform::Quoted(options->program)
              << "\" is not built into this runner\n";
    return 2;
  }
  // The game's font is passed in whichever of the three programs runs.
  return platform::headless::RunHeadless(*options, program, morvant::kFont, std::cout, std::cerr);
}
