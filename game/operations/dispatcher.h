// The dispatcher: signals cleared on request, the other trains, clearing the main.
#pragma once

namespace morvant {

struct Game;

// Command D.
void CallDispatcher(Game& g);

// At the start of a move with the engine on a dispatcher segment: may order the main
// line cleared for the other train. True when the order was given and the move must be
// abandoned.
bool OrderClearMain(Game& g);

// After an advance while a signal request is pending: the granted signal goes back to
// stop once the train has left it.
void ReturnGrantedSignal(Game& g);

}  // namespace morvant
