// SPDX-License-Identifier: GPL-3.0-or-later
// The other train: a car, a coupler piece and an engine running rightward past the local.
#pragma once

namespace morvant {

struct Game;

// Animates the other train from ops.passFrom until its engine reaches ops.passTo, with
// the guard signal of ops.passRoute (1 or 2) shown clear meanwhile.
void RunOtherTrain(Game& g);

}  // namespace morvant
