// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/movement.h"

#include "game/devices/sound.h"
#include "game/game.h"
#include "game/layout/layout_roles.h"
#include "game/operations/couplers.h"
#include "game/operations/dispatcher.h"
#include "game/operations/operations.h"
#include "game/operations/rules.h"
#include "game/operations/scoring.h"
#include "game/operations/train.h"
#include "game/operations/view.h"

namespace morvant {
namespace {

constexpr int kCut = -1;
constexpr int kWindowColumns = 80;
constexpr int kStep = 2;

// Where a train heading east onto the main line has its make-up checked.
bool MainLineEntry(int segment) {
  return roles::IsOneOf(roles::kMainLineChecks, segment);
}

int16_t Ahead(const SharedState& s, int segment, bool left) {
  return left ? LeftOf(s, segment) : RightOf(s, segment);
}

bool StopsTheMove(int code, bool left) {
  if (code > kNoTest) return true;  // a district boundary at stop binds both ways
  return left ? BindsLeftward(code) : BindsRightward(code);
}

int LeadingVehicle(const OperationsState& o, bool left) {
  return left ? o.trainLeftCar : o.trainRightCar;
}

// A refused move: the violation, then whatever command its acknowledgement left.
void Refuse(Game& g, const char* message, int16_t sound) {
  Violation(g, message, sound);
  if (g.s.exitCode == 0) Redispatch(g);
}

// Everything a move looks at before the train may advance: the dispatcher's order, the
// view, the track two segments ahead and a car standing just beyond. True when the train
// may go; a refused move or a coupling by contact has been dealt with here.
bool MayAdvance(Game& g, int direction) {
  SharedState& s = g.s;
  OperationsState& o = g.ops;
  const bool left = direction == s.dirCodeLeft;
  const int engine = s.vehSegment[kEngine];
  if (engine != 0 && (engine == s.dispatchSegA || engine == s.dispatchSegB) && OrderClearMain(g)) {
    o.clearMainOrdered = 0;
    return false;
  }
  ComputeTrain(g);
  const int lead = Seg(s, s.vehSegment[LeadingVehicle(o, left)]);
  KeepInView(g, s.segX[lead], direction);
  if (!left && MainLineEntry(lead)) {
    CheckTrainOrder(g);  // charged, but the move goes on
    if (s.exitCode != 0) return false;
  }
  const int next = Ahead(s, lead, left);
  if (next == 0) {
    EndOfTrack(g, direction);
    if (s.exitCode == 0) Redispatch(g);
    return false;
  }
  if (next == kCut) {  // the points right in front are lined the other way
    Refuse(g, "#$  MISALIGNED SWITCH POINTS", kMisalignedSound);
    return false;
  }
  o.aheadSegment = Ahead(s, next, left);
  if (o.aheadSegment == kCut) {
    Refuse(g, "#$  MISALIGNED SWITCH POINTS", kMisalignedSound);
    return false;
  }
  const int ahead = Seg(s, o.aheadSegment);
  if (ahead == 0) return true;  // one more step before the end; nothing to test
  const int code = s.segIndicator[ahead];
  if (code == (left ? kWhistleLeft : kWhistleRight) && s.whistleDue) {
    Refuse(g, "#$  PASSING WHISTLE POST WITHOUT SIGNALING", kWarningSound);
    return false;
  }
  if (code == kProtectsSwitch) {
    Refuse(g, "#$  PASSING SIGNAL PROTECTING SWITCH", kWarningSound);
    return false;
  }
  if (StopsTheMove(code, left)) {
    Refuse(g, "#$  PASSING INTERLOCKING SIGNAL", kWarningSound);
    return false;
  }
  const int beyond = Ahead(s, Ahead(s, ahead, left), left);
  if (beyond == kCut || Ahead(s, beyond, left) == kCut) {
    Refuse(g, "#$  MISALIGNED SWITCH POINTS", kMisalignedSound);
    return false;
  }
  if (Seg(s, beyond) && s.segOccupant[beyond] > 0 && s.segCoupling[ahead] == 0) {
    s.segCoupling[ahead] = 1;  // the train touches the car standing there
    o.couplingKind = 1;
    AfterCoupling(g);
    return false;
  }
  return true;
}

// Every vehicle of the train one segment on, left to right, with the couplers between
// them. A vehicle whose way on is missing would leave the track (a move that skipped its
// checks may meet one), so nothing moves then and the next move is checked again.
bool Advance(Game& g, bool left) {
  SharedState& s = g.s;
  const int length = g.ops.trainLength;
  g.ops.skipRuleChecks = 0;
  for (int k = 1; k <= length; ++k) {
    const int t = Seg(s, s.consistSegment[k]);
    const int v = t ? s.segOccupant[t] : 0;
    if (v < 1 || v > kMaxVehicles || !Seg(s, Ahead(s, t, left))) return false;
  }
  EraseVehicles(g);
  s.whistleDue = -1;
  for (int k = 1; k <= length; ++k) {
    const int t = s.consistSegment[k];
    const int v = s.segOccupant[t];
    const int to = Ahead(s, t, left);
    s.segOccupant[t] = 0;
    s.segOccupant[to] = static_cast<int16_t>(v);
    s.vehSegment[v] = static_cast<int16_t>(to);
    const int behind = Seg(s, LeftOf(s, LeftOf(s, t)));
    if (behind) s.segCoupling[behind] = 0;
    if (k == 1) continue;
    const int mark = Seg(s, left ? LeftOf(s, behind) : LeftOf(s, t));
    if (mark) s.segCoupling[mark] = 1;
  }
  return true;
}

void ChargeReversal(SharedState& s, int direction) {
  if (s.lastDirection == direction) return;
  s.penaltyPoints = static_cast<int16_t>(s.penaltyPoints + 1);
  s.lastDirection = static_cast<int16_t>(direction);
}

// The leading end has come near the window's edge: the view steps along with it.
bool FollowsTheTrain(const SharedState& s, int ahead, bool left) {
  const int x = s.segX[Seg(s, ahead)];
  const int margin = 8 * s.scrollMargin;
  if (left) return s.scrollCol != 0 && s.scrollCol + margin > x && ahead != 0;
  if (s.scrollCol != s.scrollMax && s.scrollCol - margin + kWindowColumns < x) return true;
  return s.scrollCol + kStep == s.scrollMax && x == 0;
}

}  // namespace

void MoveTrain(Game& g, int direction) {
  SharedState& s = g.s;
  const bool left = direction == s.dirCodeLeft;
  if (!g.ops.skipRuleChecks && !MayAdvance(g, direction)) return;
  if (!Advance(g, left)) return;
  ChargeReversal(s, direction);
  if (s.signalRequestPending) ReturnGrantedSignal(g);
  if (FollowsTheTrain(s, g.ops.aheadSegment, left)) {
    ScrollStep(g, direction);
    return;
  }
  DrawScene(g);
  FlushKeyboard(g);
  g.p.EnableClockEvent();
  if (s.vehSegment[kEngine] == s.vehDest[kEngine]) CheckWork(g);
}

}  // namespace morvant
