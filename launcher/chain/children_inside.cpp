#include "launcher/chain/children_inside.h"

#include <cctype>
#include <sstream>

#include "game/shell/main_program.h"
#include "launcher/launcher.h"
#include "platform/platform.h"
#include "setup/setup_program.h"

namespace morvant::chain {
namespace {

// DOS names are case-blind.
bool Named(const std::string& name, const std::string& wanted) {
  if (name.size() != wanted.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) != wanted[i]) return false;
  }
  return true;
}

template <int (*Launcher)(platform::Platform&)>
int WithChildrenInside(platform::Platform& p) {
  platform::SetChildStarter([&p](const std::string& name) { return RunChildInside(p, name); });
  const int code = Launcher(p);
  platform::SetChildStarter(nullptr);
  return code;
}

}  // namespace

platform::ChildResult RunChildInside(platform::Platform& p, const std::string& name) {
  int code = 0;
  if (Named(name, "MORVANT.OVL")) {
    code = morvant::GameMain(p);
  } else if (Named(name, "MORVANT.SUP")) {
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

int LauncherWithChildrenInside(platform::Platform& p) {
  return WithChildrenInside<morvant::LauncherMain>(p);
}

int InstallerWithChildrenInside(platform::Platform& p) {
  return WithChildrenInside<morvant::InstallerMain>(p);
}

}  // namespace morvant::chain
