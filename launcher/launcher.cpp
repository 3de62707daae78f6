// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/launcher.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "game/exit_codes.h"
#include "launcher/texts.h"
#include "launcher/title.h"
#include "platform/platform.h"
#include "platform/process.h"

namespace morvant {
namespace {

constexpr char kSetupProgram[] = "MORVANT.SUP";
constexpr char kGameProgram[] = "MORVANT.OVL";
constexpr char kSettingsFile[] = "MORVANT.INI";
constexpr std::string_view kNotSetUp = "IPATH=NONE";

// What tells the installer from the launcher.
struct FrontEnd {
  std::string banner;
  std::string closingBanner;  // written before the final message
  std::string loadingLine;
  bool asksToContinue = false;
};

// The end of every chain: the text screen, the banner and the message for the code.
int End(platform::Platform& p, const FrontEnd& fe, int code) {
  p.SetMode(platform::kModeText);
  p.console.Write(fe.closingBanner);
  p.console.Write(FinalMessage(code));
  return 0;
}

// Bit 5 set makes capitals count as lower case; every other key leaves it waiting.
bool PlayerContinues(platform::Platform& p) {
  for (;;) {
    const std::string k = p.Inkey();
    if (k.empty()) continue;  // Inkey waits briefly for input when there is none
    const char ch = static_cast<char>(k[0] | 0x20);
    if (ch == 'c') return true;
    if (ch == 'q') return false;
  }
}

// The first ten bytes of the settings file, blank-filled; nothing when it cannot be read.
std::optional<std::string> SettingsMarker(platform::Platform& p) {
  const auto start = p.files.ReadStart(kSettingsFile, kNotSetUp.size());
  if (!start) return std::nullopt;
  std::string marker(kNotSetUp.size(), ' ');
  std::copy(start->begin(), start->end(), marker.begin());
  return marker;
}

// Sets the mode and reads it back, as the check for a VGA did.
bool SetGraphicsMode(platform::Platform& p) {
  return p.SetMode(platform::kModeGraphics) && p.Mode() == platform::kModeGraphics;
}

// A child that ran leaves the text mode behind; the title always comes in graphics.
bool EnterGraphics(platform::Platform& p) {
  return p.Mode() == platform::kModeGraphics || SetGraphicsMode(p);
}

int Run(platform::Platform& p, const FrontEnd& fe) {
  // The DOS of this machine is always 3 or later: there is no version to refuse.
  if (!SetGraphicsMode(p)) return End(p, fe, exit_code::kNoGraphics);
  p.console.Write(fe.banner);
  if (fe.asksToContinue) {
    p.console.Write(InstallerNote());
    if (!PlayerContinues(p)) return 0;  // quit at once, the screen left as it is
  }
  p.console.Write(fe.loadingLine);
  // Shown now, not at the next read of a key: the title's loading holds the screen for
  // as long as it lasts, and the player sees what the program is doing meanwhile.
  p.Present();
  const auto marker = SettingsMarker(p);
  if (!marker) return End(p, fe, exit_code::kBadSettings);

  std::string next = *marker == kNotSetUp ? kSetupProgram : kGameProgram;
  for (;;) {
    if (next == kGameProgram) {
      if (!EnterGraphics(p)) return End(p, fe, exit_code::kNoGraphics);
      if (!ShowTitle(p)) return End(p, fe, exit_code::kNoTitle);
    }
    const platform::ChildResult child = platform::RunChild(p, next);
    if (!child.started) return End(p, fe, child.code);
    if (child.code == exit_code::kRunOptions) {
      next = kSetupProgram;
    } else if (child.code == exit_code::kStartGame) {
      next = kGameProgram;
    } else {
      return End(p, fe, child.code);
    }
  }
}

int RunGuarded(platform::Platform& p, const FrontEnd& fe) {
  try {
    return Run(p, fe);
  } catch (const platform::QuitRequested&) {
    // The window closed while the launcher held it: the player wants out, as with Q.
    return 0;
  } catch (const platform::ProgramExit& e) {
    return e.code;
  }
}

}  // namespace

int LauncherMain(platform::Platform& p) {
  const std::string banner = LauncherBanner();
  return RunGuarded(p, FrontEnd{banner, banner, LauncherLoadingLine(), false});
}

int InstallerMain(platform::Platform& p) {
  return RunGuarded(p, FrontEnd{InstallerBanner(), InstallerBox(), InstallerLoadingLine(), true});
}

}  // namespace morvant
