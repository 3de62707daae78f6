// The main menu: nine choices over the schematic window.
#pragma once
#include <cstdint>

namespace morvant {

struct Game;

// Sets `result` to 1..9 for a choice, or 10 for a press just below the last button.
void MainMenu(Game& g, int16_t& result);

}  // namespace morvant
