// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/couplers.h"

#include "game/devices/sound.h"
#include "game/game.h"
#include "game/input/command_input.h"
#include "game/operations/operations.h"
#include "game/operations/selection_cursor.h"
#include "game/operations/scoring.h"
#include "game/operations/train.h"
#include "game/operations/view.h"

namespace morvant {
namespace {

// Steps a blinking cursor through the couplers in view that have a vehicle on either side, and
// makes or breaks the chosen one. SelectCoupler leaves its choice in ops.selCoupler for
// OperateCoupler, which toggles it and hands over to AfterCoupling. A move that touches a standing
// car joins at that last step.
constexpr int kWindowLeftReach = 16, kWindowRightReach = 624;

// The coupler two segments right of vehicle k, when a vehicle stands just beyond it;
// 0 otherwise.
int OperableCoupler(const SharedState& s, int k) {
  // On a run numbered left to right, a vehicle on 10 gives p 12, q 13 and r 14, so the next
  // vehicle must stand on 14.
  const int p = Seg(s, RightOf(s, RightOf(s, s.vehSegment[k])));
  const int q = Seg(s, RightOf(s, p));
  const int r = Seg(s, RightOf(s, q));
  return (p && q && r && s.segOccupant[r] > 0) ? p : 0;
}

// Puts the cursor on coupler p; false when p is not far enough inside the window.
bool PlaceCursor(Game& g, int p) {
  const SharedState& s = g.s;
  OperationsState& o = g.ops;
  // With segX 40 and scrollCol 10, x is 314 and windowX 80, so cursorX becomes 234.
  const int x = s.segX[p] * 8 - 6;
  const int windowX = s.scrollCol * 8;
  if (x < windowX + kWindowLeftReach || x > windowX + kWindowRightReach) return false;
  o.cursorX = static_cast<int16_t>(x - windowX);
  o.cursorY = static_cast<int16_t>(s.segY[p] + 152);
  return true;
}

// Blinks the cursor until the player gives a command.
void AwaitCommand(Game& g) {
  OperationsState& o = g.ops;
  o.cmdKey.clear();
  // A set exitCode also ends the wait, so callers test it before they read cmd.
  while (o.cmdKey.empty() && g.s.exitCode == 0) {
    BlinkCursor(g);
    g.p.SuspendClockEvent();
    GetCommand(g, o.cmdKey, o.cmd, o.ptrX, o.ptrY);
    g.p.EnableClockEvent();
  }
}

}  // namespace

void SelectCoupler(Game& g) {
  OperationsState& o = g.ops;
  o.couplerFound = 0;
  // Another C moves on to the next coupler, and after the last vehicle the scan starts over. A
  // first pass that finds nothing ends the command.
  do {
    for (int k = 1; k <= kMaxVehicles; ++k) {
      const int p = OperableCoupler(g.s, k);
      if (!p || !PlaceCursor(g, p)) continue;
      o.selCoupler = static_cast<int16_t>(p);
      o.couplerFound = 1;
      AwaitCommand(g);
      if (g.s.exitCode != 0) return;
      if (o.cmd == kCmdGo) {
        OperateCoupler(g);
        return;
      }
      if (o.cmd != kCmdCoupler) {
        Redispatch(g);
        return;
      }
    }
  } while (o.couplerFound == 1);
}

void OperateCoupler(Game& g) {
  SharedState& s = g.s;
  const int p = Seg(s, g.ops.selCoupler);
  if (!p) return;
  EraseVehicles(g);
  s.segCoupling[p] = s.segCoupling[p] != 0 ? 0 : 1;
  // Marks the change as made by hand, which picks the sound in AfterCoupling; MayAdvance sets 1
  // for contact.
  g.ops.couplingKind = 0;
  AfterCoupling(g);
}

void AfterCoupling(Game& g) {
  g.s.consistChanged = -1;
  ComputeTrain(g);
  DrawScene(g);
  PlaySound(g, g.ops.couplingKind == 1 ? kContactSound : kCouplerSound);
  CheckWork(g);
}

}  // namespace morvant
