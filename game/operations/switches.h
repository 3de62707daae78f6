// SPDX-License-Identifier: GPL-3.0-or-later
// Switches: selecting, the free-switch test and throwing.
#pragma once

namespace morvant {

struct Game;

// Command S: a blinking cursor offers each free switch in view in turn.
void SelectSwitch(Game& g);
// No vehicle stands on switch `sw` or near it.
bool SwitchIsFree(Game& g, int sw);
// Command G on the switch in ops.selSwitch: throws it to its other position.
void ThrowSelectedSwitch(Game& g);

}  // namespace morvant
