// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/chain/children_inside.h"

#include <cctype>
#include <iostream>

#include "game/shell/main_program.h"
#include "launcher/launcher.h"
#include "platform/platform.h"
#include "setup/setup_program.h"

namespace morvant::chain {
namespace {

// The goodbye is a still screen: it looks for a key a few times a second.
constexpr double kStillWaitSeconds = 0.25;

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

template <int (*Launcher)(platform::Platform&)>
int InOneWindow(platform::Platform& p) {
  const int code = WithChildrenInside<Launcher>(p);
  KeepGoodbyeInView(p);
  return code;
}

}  // namespace

platform::ChildResult RunChildInside(platform::Platform& p, const std::string& name) {
  const bool ours = Named(name, "MORVANT.OVL") || Named(name, "MORVANT.SUP");
  if (!ours) return platform::StartProcess(name);
  // Ours run inside, but only where DOS would have found them to run.
  if (const int error = platform::StartFailure(name)) return {false, error};
  int code = 0;
  if (Named(name, "MORVANT.OVL")) {
    code = morvant::GameMain(p);
  } else {
    code = morvant::setup::SetupOnScreen(p, std::cerr);
  }
  EndOfChild(p);
  return {true, code & 0xFF};
}

void EndOfChild(platform::Platform& p) {
  // What a child's process would have taken with it: its clock event, its state report
  // and the pointer it showed (the title after a game must not carry the game's pointer).
  p.clockEvent = platform::ClockEvent{};
  p.SetStateReporter(nullptr);
  if (p.mouse().Visible()) p.MouseHide();
}

int LauncherWithChildrenInside(platform::Platform& p) {
  return WithChildrenInside<morvant::LauncherMain>(p);
}

int InstallerWithChildrenInside(platform::Platform& p) {
  return WithChildrenInside<morvant::InstallerMain>(p);
}

}  // namespace morvant::chain

namespace morvant::chain {

int LauncherInOneWindow(platform::Platform& p) {
  return InOneWindow<morvant::LauncherMain>(p);
}

int InstallerInOneWindow(platform::Platform& p) {
  return InOneWindow<morvant::InstallerMain>(p);
}

void KeepGoodbyeInView(platform::Platform& p) {
  if (!p.ScreenOpen() || p.Mode() != platform::kModeText) return;
  p.FlushKeys();
  // A button still held from the click that ended the game is not yet a new press.
  bool released = p.mouse().buttons == 0;
  try {
    for (;;) {
      if (!p.WaitForKey(kStillWaitSeconds).empty()) return;
      int buttons = 0, x = 0, y = 0;
      p.MouseState(buttons, x, y);  // the driver's answer is 0 when it was never reset
      const bool held = p.mouse().buttons != 0;
      if (held && released) return;
      released = released || !held;
    }
  } catch (const platform::QuitRequested&) {
    // The window's close box: the same as a key here.
  }
}

}  // namespace morvant::chain
