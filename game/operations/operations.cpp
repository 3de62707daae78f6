// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/operations.h"

#include <cmath>
#include <string>

#include "game/devices/palette.h"
#include "game/devices/pointer.h"
#include "game/devices/sound.h"
#include "game/game.h"
#include "game/input/command_input.h"
#include "game/operations/couplers.h"
#include "game/operations/dispatcher.h"
#include "game/operations/district_signals.h"
#include "game/operations/movement.h"
#include "game/operations/switches.h"
#include "game/operations/train.h"
#include "game/operations/view.h"
#include "game/services/crew_id.h"

namespace morvant {
namespace {

constexpr char kPointerInSchematic = 2;
constexpr int kHitReach = 15;
constexpr double kWaitPollSeconds = 0.01;

bool Hit(int px, int py, int x, int y) {
  return std::abs(px - x) <= kHitReach && std::abs(py - y) <= kHitReach;
}

// A pass that follows one with nothing to do ends its pause when the player types or
// presses, so a command waits for no pause; after a command the pause is served in
// full, which is what paces a held key (and the speed setting) as before. (A held button
// is no new input: its passes pause in full too.)
void PassPause(Game& g, bool idle) {
  if (idle && g.p.mouse().buttons == 0) {
    const double d = g.s.speedDelay;
    g.p.PauseUnlessInput(d * std::nearbyint(d * d) * platform::kRoundSeconds);
    return;
  }
  for (int i = 0; i < g.s.speedDelay; ++i) OperationsPause(g);
}

void ReadCommand(Game& g) {
  OperationsState& o = g.ops;
  g.p.SuspendClockEvent();
  GetCommand(g, o.cmdKey, o.cmd, o.ptrX, o.ptrY);
  g.p.EnableClockEvent();
}

void Whistle(Game& g) {
  PlaySound(g, kWhistleSound);
  g.s.whistleDue = 0;
}

void Leave(Game& g) {
  UnmarkView(g);
  g.s.exitCode = 0;
  g.ops.leave = true;
}

// A press in the schematic band: switches first, then couplers, signals, whistle posts.
void PointerTest(Game& g) {
  SharedState& s = g.s;
  OperationsState& o = g.ops;
  for (int sw = 1; sw <= s.switchCount && sw <= kMaxSwitches; ++sw) {
    const int x = ((s.swHitX[sw] + s.segX[Seg(s, s.swPoints[sw])]) / 2 - s.scrollCol) * 8;
    if (!Hit(o.ptrX, o.ptrY, x, s.swHitY[sw] + 160) || !SwitchIsFree(g, sw)) continue;
    o.selSwitch = static_cast<int16_t>(sw);
    o.cmd = kCmdGo;
    ThrowSelectedSwitch(g);
    return;
  }
  for (int k = 1; k <= kMaxVehicles; ++k) {
    const int p = Seg(s, RightOf(s, RightOf(s, s.vehSegment[k])));
    if (!p || !Hit(o.ptrX, o.ptrY, (s.segX[p] - s.scrollCol) * 8, s.segY[p] + 156)) continue;
    const int q = Seg(s, RightOf(s, p));
    const int r = Seg(s, RightOf(s, q));
    if (!q || !r || s.segOccupant[r] <= 0) continue;
    o.selCoupler = static_cast<int16_t>(p);
    o.cmd = kCmdGo;
    OperateCoupler(g);
    return;
  }
  for (int i = 1; i <= s.signalCount && i <= kMaxSignals; ++i) {
    if (s.sigCode[i] == kProtectsSwitch) continue;  // switch-protecting signals are not the dispatcher's
    if (Hit(o.ptrX, o.ptrY, s.sigX[i] - s.scrollCol * 8, s.sigY[i] + 156)) {
      CallDispatcher(g);
      return;
    }
  }
  for (int i = 1; i <= s.postCount && i <= kMaxPosts; ++i) {
    if (Hit(o.ptrX, o.ptrY, s.postX[i] - s.scrollCol * 8, s.postY[i] + 156)) {
      Whistle(g);
      return;
    }
  }
}

void Enter(Game& g) {
  MarkView(g);
  ComputeTrain(g);
  DrawScene(g);
  PaletteRequest(g, kPaletteFadeIn);
  SetDistrictSignals(g, g.s.pictureBase / 6 + 1);
  EnterCrewId(g);
  PlaySound(g, kAttentionSound);
  g.p.EnableClockEvent();
}

void Pass(Game& g) {
  OperationsState& o = g.ops;
  RedrawIfLampLookChanged(g);
  PassPause(g, o.cmdKey.empty());
  ReadCommand(g);
  if (o.cmdKey.empty()) return;  // Tab's command number alone means nothing here
  if (o.cmdKey.size() == 1 && o.cmdKey[0] == kPointerInSchematic) {
    PointerTest(g);
    return;
  }
  Redispatch(g);
}

}  // namespace

void RunOperations(Game& g) {
  g.ops.leave = false;
  Enter(g);
  while (!g.ops.leave && g.s.exitCode == 0) Pass(g);
}

void OperationsPass(Game& g) {
  Pass(g);
}

void Redispatch(Game& g) {
  SharedState& s = g.s;
  switch (g.ops.cmd) {
    case kCmdPageLeft:
      ScrollPage(g, s.dirCodeLeft);
      break;
    case kCmdStepLeft:
      ScrollStep(g, s.dirCodeLeft);
      break;
    case kCmdStepRight:
      ScrollStep(g, s.dirCodeRight);
      break;
    case kCmdPageRight:
      ScrollPage(g, s.dirCodeRight);
      break;
    case kCmdSwitch:
      SelectSwitch(g);
      break;
    case kCmdCoupler:
      SelectCoupler(g);
      break;
    case kCmdDispatcher:
      CallDispatcher(g);
      break;
    case kCmdLeft:
      if (!s.assignmentOver) MoveTrain(g, s.dirCodeLeft);
      break;
    case kCmdRight:
      if (!s.assignmentOver) MoveTrain(g, s.dirCodeRight);
      break;
    case kCmdWhistle:
      Whistle(g);
      break;
    case kCmdMenu:
      Leave(g);
      break;
    default:
      break;  // G and A only answer the selections and the waits
  }
}

void WaitForAck(Game& g) {
  SharedState& s = g.s;
  OperationsState& o = g.ops;
  g.p.SuspendClockEvent();
  if (s.assignmentOver) {
    g.p.EnableClockEvent();
    return;
  }
  o.cmd = kCmdAcknowledge;
  if (s.msgAckMode == 0) {
    do {
      GetCommand(g, o.cmdKey, o.cmd, o.ptrX, o.ackY);
    } while (o.cmd != kCmdAcknowledge);
    PlaySound(g, kAttentionSound);
  } else if (s.msgAckMode > 0) {
    WaitSeconds(g, s.msgAckMode);
    FlushKeyboard(g);
  }
  g.p.EnableClockEvent();
}

void WaitSeconds(Game& g, int n) {
  // A wait that would run past midnight ends there.
  const double t0 = g.p.TimeOfDay();
  const double end = std::min(t0 + n, 86400.0);
  double t = t0;
  while (t < end && t >= t0) {
    g.p.PauseSeconds(kWaitPollSeconds);  // look at the time often, but never spin
    t = g.p.TimeOfDay();
  }
}

void OperationsPause(Game& g) {
  const double d = g.s.speedDelay;
  g.p.Pause(std::nearbyint(d * d));
}

void FlushKeyboard(Game& g) {
  while (!g.p.Inkey().empty()) {
  }
}

}  // namespace morvant
