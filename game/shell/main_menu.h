// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu: nine choices over the schematic window.
#pragma once
#include <cstdint>

namespace morvant {

struct Game;

// Sets `result` to 1..9 for a choice, or 10 for a press just below the last button.
void MainMenu(Game& g, int16_t& result);

// After CHANGE PROGRAM RUN OPTIONS: asks on the message line whether the running
// assignment may end (the setup program takes the game's place, and the game starts
// afresh after it). Enter says yes; Esc keeps playing.
bool RunOptionsConfirmed(Game& g);

}  // namespace morvant
