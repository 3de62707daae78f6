// Command input: keys, the button row and the pointer, turned into command numbers.
#pragma once
#include <cstdint>
#include <string>

namespace morvant {

struct Game;

// Looks at the keyboard and the pointer once and returns at once: `key` the key text
// (empty for none), `cmd` the command 1..13 or 0, `x`/`y` the pointer of a press.
void GetCommand(Game& g, std::string& key, int16_t& cmd, int16_t& x, int16_t& y);

}  // namespace morvant
