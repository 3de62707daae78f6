// SPDX-License-Identifier: GPL-3.0-or-later
// The dispatcher: signals cleared on request, the other trains, clearing the main.
#pragma once

namespace morvant {

struct Game;

// Command D, and a pointer press on a signal.
void CallDispatcher(Game& g);

// At the start of a move with the engine on a dispatcher segment: the dispatcher may
// order the main line cleared for another train. True when the order was given; the
// move is then abandoned.
bool OrderClearMain(Game& g);

// After every advance while a signal request is pending: once the train has left the
// granted signal (its segment and both neighbours free) the signal goes back to stop.
void ReturnGrantedSignal(Game& g);

// The crew reports the main line clear (D while an order is pending): either it is not,
// or the crew waits in the clear until the other train has passed.
void ReportClear(Game& g);

}  // namespace morvant
