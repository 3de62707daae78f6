// Routines of the game that are not written yet end the program visibly instead of
// pretending to work: the player sees which one, and the game stops with code 13.
#pragma once
#include <string_view>

namespace morvant {

struct Game;

void NotBuilt(Game& g, std::string_view routine);

}  // namespace morvant
