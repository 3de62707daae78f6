// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the train one segment, with the rule checks ahead of it.
#pragma once

namespace morvant {

struct Game;

// `direction` is dirCodeLeft or dirCodeRight.
void MoveTrain(Game& g, int direction);

}  // namespace morvant
