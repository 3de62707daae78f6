// SPDX-License-Identifier: GPL-3.0-or-later
// INSTALL, the program the player runs first: the setup program and the game run inside
// it, in its window.
#include "launcher/chain/children_inside.h"
#include "platform/sdl/sdl_main.h"

int main(int argc, char** argv) {
  return platform::sdl::DesktopMain(argc, argv, morvant::chain::InstallerInOneWindow);
}
