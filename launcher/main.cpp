// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT, the program the player starts: the game and the setup program run inside it,
// in its window.
#include "launcher/chain/children_inside.h"
#include "platform/sdl/sdl_main.h"

int main(int argc, char** argv) {
  return platform::sdl::DesktopMain(argc, argv, morvant::chain::LauncherInOneWindow);
}
