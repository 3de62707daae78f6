// Couplers: selecting and operating them.
#pragma once

namespace morvant {

struct Game;

// Command C: a blinking cursor offers each coupler that can be worked.
void SelectCoupler(Game& g);
// Command G on the coupler in ops.selCoupler.
void OperateCoupler(Game& g);

}  // namespace morvant
