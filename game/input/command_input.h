// SPDX-License-Identifier: GPL-3.0-or-later
// Command input: keys, the button row and the pointer, turned into command numbers.
#pragma once
#include <cstdint>
#include <string>

namespace morvant {

struct Game;

// Commands, numbered as the buttons of the row are, left to right; 0 is no command.
enum Command : int16_t {
  kCmdPageLeft = 1, kCmdStepLeft, kCmdStepRight, kCmdPageRight, kCmdSwitch, kCmdGo,
  kCmdCoupler, kCmdDispatcher, kCmdLeft, kCmdRight, kCmdWhistle, kCmdAcknowledge, kCmdMenu
};

// Looks at the keyboard and the pointer once and returns at once: `key` the key text
// (empty for none), `cmd` the command 1..13 or 0, `x`/`y` the pointer of a press.
void GetCommand(Game& g, std::string& key, int16_t& cmd, int16_t& x, int16_t& y);

}  // namespace morvant
