// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT.EXE, what the player double-clicks: the launcher with the game and the setup
// program inside it, one window from the title to the goodbye, in the player's folder.
#include "launcher/chain/children_inside.h"
#include "platform/win32/win32_main.h"

int main() {
  return platform::win32::PlayerMain(morvant::chain::LauncherInOneWindow, false);
}
