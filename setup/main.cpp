// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT.SUP, the setup program: asks for the run options on the terminal and writes
// MORVANT.INI. Without a terminal it writes the values it has.
#include <unistd.h>

#include <iostream>

#include "platform/installed_game.h"
#include "setup/setup_program.h"

int main() {
  platform::UseInstalledGame();
  return morvant::setup::SetupMain(std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) != 0);
}
