// SPDX-License-Identifier: GPL-3.0-or-later
// Couplers: selecting and operating them, and what follows every change of coupling.
#pragma once

namespace morvant {

struct Game;

// Command C: a blinking cursor offers each coupler that can be worked.
void SelectCoupler(Game& g);
// Command G on the coupler in ops.selCoupler.
void OperateCoupler(Game& g);
// After a coupling was made or broken (ops.couplingKind 1 by contact, 0 by hand): the
// train and its consist panel, the scene, the sound, and the work credited.
void AfterCoupling(Game& g);

}  // namespace morvant
