// SPDX-License-Identifier: GPL-3.0-or-later
// The game clock: one game minute per real second, the status panel's clock, the other
// train's lateness and the end of the day.
#pragma once

namespace morvant {

struct Game;

void ClockTick(Game& g);

}  // namespace morvant
