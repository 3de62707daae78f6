// SPDX-License-Identifier: GPL-3.0-or-later
// The score figures on the status panel.
#pragma once

namespace morvant {

struct Game;

// Works out the earned credits (never below 0) and draws credits, penalties and earned
// credits as four digits each, and the cars still to switch unless the other train's due
// time stands in that place.
void ShowScore(Game& g);

// The same from inside the clock tick, which holds its own event off: the event's state
// is left as it is (the main loop runs the tick while the event is off).
void ShowScoreInTick(Game& g);

// Only the cars still to switch, unless the other train's due time stands in that place.
void ShowCarsRemaining(Game& g);

}  // namespace morvant
