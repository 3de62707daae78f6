// The dispatcher: signals cleared on request, the other trains, clearing the main.
#pragma once

namespace morvant {

struct Game;

// Command D.
void CallDispatcher(Game& g);

}  // namespace morvant
