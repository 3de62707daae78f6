// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/switches.h"

#include "game/devices/sound.h"
#include "game/game.h"
#include "game/input/command_input.h"
#include "game/operations/operations.h"
#include "game/operations/selection_cursor.h"
#include "game/operations/view.h"

namespace morvant {
namespace {

constexpr int kFacingLeft = 45;  // points pictures from here on have their routes to the left
constexpr int kCutOff = -1;
// The cursor is offered only where it is wholly in the window.
constexpr int kCursorInset = 16, kCursorReach = 624;

bool RoutesLeaveRight(const SharedState& s, int sw) {
  return s.swState[sw] < kFacingLeft;
}

int OccupantOf(const SharedState& s, int segment) {
  const int k = Seg(s, segment);
  return k ? s.segOccupant[k] : 0;
}

// One step away from the points, along the routes.
int Beyond(const SharedState& s, int segment, bool right) {
  return right ? RightOf(s, segment) : LeftOf(s, segment);
}

// Vehicles on the first `count` segments of a route, walking away from the points.
int OnRoute(const SharedState& s, int first, bool right, int count) {
  int sum = 0;
  int segment = first;
  for (int i = 0; i < count && Seg(s, segment); ++i) {
    sum += s.segOccupant[segment];
    segment = Beyond(s, segment, right);
  }
  return sum;
}

// A vehicle three steps beyond the route's first segment; a cut or a track end on the
// way means none.
int FourthOnRoute(const SharedState& s, int first, bool right) {
  return OccupantOf(s, Beyond(s, Beyond(s, Beyond(s, first, right), right), right));
}

void SetLink(Table<kMaxSegments>& links, const SharedState& s, int segment, int value) {
  const int k = Seg(s, segment);
  if (k) links[k] = static_cast<int16_t>(value);
}

// A switch names 0 for a signal it does not have, which SetAspect passes over; so are
// numbers past the layout's signals.
void SetSignal(SharedState& s, int signal, int16_t aspect) {
  if (signal <= s.signalCount) SetAspect(s, signal, aspect);
}

// Lines switch `sw` for route A (or B): the picture and the pose on the points, the
// links, and the three signals that go with its position.
void ThrowSwitch(Game& g, int sw, bool toA) {
  SharedState& s = g.s;
  const int p = Seg(s, s.swPoints[sw]);
  const int lined = toA ? s.swRouteA[sw] : s.swRouteB[sw];
  const int cut = toA ? s.swRouteB[sw] : s.swRouteA[sw];
  EraseScene(g);
  s.swState[sw] = toA ? s.swStateA[sw] : s.swStateB[sw];
  if (p) s.segSlope[p] = toA ? s.swSlopeA[sw] : s.swSlopeB[sw];
  if (RoutesLeaveRight(s, sw)) {
    SetLink(s.segRight, s, p, lined);
    SetLink(s.segLeft, s, cut, kCutOff);
    SetLink(s.segLeft, s, lined, p);
  } else {
    SetLink(s.segLeft, s, p, lined);
    SetLink(s.segRight, s, cut, kCutOff);
    SetLink(s.segRight, s, lined, p);
  }
  g.ops.lastSwitch = static_cast<int16_t>(sw);
  const bool home = s.swState[sw] == s.swHomeState[sw];
  SetSignal(s, s.swSignal1[sw], home ? kAspectClear : kAspectCaution);
  SetSignal(s, s.swSignal2[sw], home ? kAspectClear : kAspectStop);
  SetSignal(s, s.swSignal3[sw], home ? kAspectStop : kAspectClear);
  DrawScene(g);
  PlaySound(g, kSwitchSound);
}

// The cursor over switch `sw` when it is in the window, in screen pixels.
bool PlaceCursor(Game& g, int sw) {
  const SharedState& s = g.s;
  OperationsState& o = g.ops;
  const int x = (s.swHitX[sw] + s.segX[Seg(s, s.swPoints[sw])]) * 4;
  const int left = s.scrollCol * 8;
  if (x < left + kCursorInset || x > left + kCursorReach) return false;
  o.cursorX = static_cast<int16_t>(x - left);
  o.cursorY = static_cast<int16_t>(s.swHitY[sw] + 152);
  return true;
}

// Blinks the cursor until the player gives a command.
void AwaitChoice(Game& g) {
  OperationsState& o = g.ops;
  do {
    BlinkCursor(g);
    g.p.SuspendClockEvent();
    GetCommand(g, o.cmdKey, o.cmd, o.ptrX, o.ptrY);
    g.p.EnableClockEvent();
  } while (o.cmdKey.empty());
}

}  // namespace

bool SwitchIsFree(Game& g, int sw) {
  const SharedState& s = g.s;
  if (sw < 1 || sw > s.switchCount || sw > kMaxSwitches) return false;
  const int p = s.swPoints[sw];
  if (OccupantOf(s, p)) return false;
  const bool right = RoutesLeaveRight(s, sw);
  const int a = s.swRouteA[sw], b = s.swRouteB[sw];
  const int behind = right ? LeftOf(s, p) : RightOf(s, p);
  if (OnRoute(s, a, right, 3) + OnRoute(s, b, right, 3) + OccupantOf(s, behind)) return false;
  return FourthOnRoute(s, a, right) + FourthOnRoute(s, b, right) == 0;
}

void SelectSwitch(Game& g) {
  const SharedState& s = g.s;
  OperationsState& o = g.ops;
  o.selSwitch = o.lastSwitch;
  // The search visits each switch at most once per command, those passed over with S
  // included. (An empty table ends it at once.)
  for (int tries = 0;;) {
    if (SwitchIsFree(g, o.selSwitch) && PlaceCursor(g, o.selSwitch)) {
      AwaitChoice(g);
      if (o.cmd == kCmdGo) {
        ThrowSelectedSwitch(g);
        return;
      }
      if (o.cmd != kCmdSwitch) {
        Redispatch(g);
        return;
      }
    }
    if (++tries >= s.switchCount) return;
    o.selSwitch = static_cast<int16_t>(o.selSwitch >= s.switchCount ? 1 : o.selSwitch + 1);
    o.lastSwitch = o.selSwitch;
  }
}

void ThrowSelectedSwitch(Game& g) {
  const SharedState& s = g.s;
  const int sw = g.ops.selSwitch;
  if (sw < 1 || sw > s.switchCount || sw > kMaxSwitches) return;
  if (s.swState[sw] != s.swStateA[sw]) {
    ThrowSwitch(g, sw, true);
  } else if (s.swState[sw] != s.swStateB[sw]) {
    ThrowSwitch(g, sw, false);
  }
}

}  // namespace morvant
