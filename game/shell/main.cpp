// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT.OVL, the game program, on the desktop.
#include "game/shell/main_program.h"
#include "platform/sdl/sdl_main.h"

int main(int argc, char** argv) {
  return platform::sdl::DesktopMain(argc, argv, morvant::GameMain);
}
