// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT.OVL: the game on its own, in the current directory, as DOS started it.
#include "game/shell/main_program.h"
#include "platform/win32/win32_main.h"

int main() {
  return platform::win32::WindowsMain(morvant::GameMain);
}
