// morvant-headless: runs the game, the launcher or the installer on the test backend.
#include <cctype>
#include <iostream>
#include <string>
#include <vector>

#include "game/devices/font.h"
#include "game/shell/game.h"
#include "platform/headless/runner.h"
#include "platform/platform.h"

#if MORVANT_HAVE_LAUNCHER
#include <sstream>

#include "launcher/launcher.h"
#include "platform/process.h"
#include "setup/setup_program.h"
#endif

namespace {

using platform::headless::Program;

#if MORVANT_HAVE_LAUNCHER
// Under the runner the launcher's children run inside it, on the same virtual machine, so
// a script can follow the whole chain: title, game, setup and back.
platform::ChildResult RunChildInside(platform::Platform& p, const std::string& name) {
  auto is = [&name](const char* wanted) {
    if (name.size() != std::string(wanted).size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
      if (std::toupper(static_cast<unsigned char>(name[i])) != wanted[i]) return false;
    }
    return true;
  };
  int code = 0;
  if (is("MORVANT.OVL")) {
    code = morvant::GameMain(p);
  } else if (is("MORVANT.SUP")) {
    std::istringstream noAnswers;
    std::ostringstream out, err;
    code = morvant::setup::SetupMain(noAnswers, out, err, false);
    p.host().WriteText(out.str());
  } else {
    return platform::StartProcess(name);
  }
  // The child's clock event and state report die with it.
  p.clockEvent = platform::ClockEvent{};
  p.SetStateReporter(nullptr);
  return {true, code & 0xFF};
}

template <int (*Launcher)(platform::Platform&)>
int WithChildrenInside(platform::Platform& p) {
  platform::SetChildStarter(
      [&p](const std::string& name) { return RunChildInside(p, name); });
  return Launcher(p);
}
#endif

Program ProgramNamed(const std::string& name) {
  if (name == "game") return morvant::GameMain;
#if MORVANT_HAVE_LAUNCHER
  if (name == "launcher") return WithChildrenInside<morvant::LauncherMain>;
  if (name == "install") return WithChildrenInside<morvant::InstallerMain>;
#endif
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto options = platform::headless::ParseCommandLine(args, error);
  if (!options) {
    std::cerr << "morvant-headless: " << error << "\n"
              << "usage: morvant-headless [--program game|launcher|install] [--dir DIR]"
                 " [--script FILE] [--clock HH:MM:SS] [--date YYYY-MM-DD] [--no-mouse]"
                 " [--limit SECONDS]\n";
    return 2;
  }
  const Program program = ProgramNamed(options->program);
  if (!program) {
    std::cerr << "morvant-headless: the program \"" << options->program
              << "\" is not built into this runner\n";
    return 2;
  }
  return platform::headless::RunHeadless(*options, program, morvant::kFont, std::cout, std::cerr);
}
