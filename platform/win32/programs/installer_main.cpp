// SPDX-License-Identifier: GPL-3.0-or-later
// INSTALL.EXE: the installer, which asks for the run options first, in the player's folder.
#include "launcher/chain/children_inside.h"
#include "platform/win32/win32_main.h"

int main() {
  return platform::win32::PlayerMain(morvant::chain::InstallerInOneWindow, true);
}
