// Operations: the game proper, until the player asks for the menu.
#pragma once

namespace morvant {

struct Game;

void RunOperations(Game& g);

}  // namespace morvant
