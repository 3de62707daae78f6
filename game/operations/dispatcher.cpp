// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/dispatcher.h"

#include <array>
#include <string>

#include "game/devices/message_line.h"
#include "game/devices/sound.h"
#include "game/game.h"
#include "game/layout/layout_roles.h"
#include "game/numbers.h"
#include "game/operations/operations.h"
#include "game/operations/other_train.h"
#include "game/operations/view.h"

namespace morvant {
namespace {

constexpr int kPanelColumn = 60, kPanelRow = 123;
constexpr int kOrderEvery = 3;  // requests let pass after each draw: one in four is drawn
constexpr int kSerialStep = 2;
constexpr int kLeadMinutes = 30;
constexpr double kWaitPollSeconds = 0.05;

int OccupantOf(const SharedState& s, int segment) {
  const int k = Seg(s, segment);
  return k ? s.segOccupant[k] : 0;
}

// The vehicle standing two segments from `segment`, toward the left or the right.
int VehicleTwoAway(const SharedState& s, int segment, bool right) {
  return right ? OccupantOf(s, RightOf(s, RightOf(s, segment)))
               : OccupantOf(s, LeftOf(s, LeftOf(s, segment)));
}

// The dispatcher's draw: 4 chances in 10.
bool DrawSucceeds(Game& g) {
  return static_cast<int>(g.p.random.Next() * 10) <= 3;
}

// The segments a run of the other train needs free.
template <size_t N>
bool AllFree(const SharedState& s, const std::array<roles::SegmentRun, N>& runs) {
  for (const roles::SegmentRun& run : runs)
    for (int k = run.first; k <= run.last; ++k)
      if (s.segOccupant[k]) return false;
  return true;
}

void Alert(Game& g, const std::string& text) {
  g.p.SuspendClockEvent();
  g.s.msgText = text;
  ShowMessage(g, kMessageAlert);
}

void AlertAndAcknowledge(Game& g, const std::string& text) {
  Alert(g, text);
  WaitForAck(g);
  ShowMessage(g, kMessagePrompt);
}

void PanelLine(Game& g, const std::string& text, int foreground) {
  ShowTextAt(g, text, kPanelColumn, kPanelRow, foreground, 1);
}

// The label that the due line covers.
void RestorePanelLabel(Game& g) {
  g.p.SuspendClockEvent();
  PanelLine(g, std::string("CARS TO SWITCH.....") + '\0', 7);
}

void AddMinutes(int16_t& hour, int16_t& minute, int minutes) {
  minute = static_cast<int16_t>(minute + minutes);
  if (minute > 59) {
    minute = static_cast<int16_t>(minute - 60);
    ++hour;
  }
}

int Dial(int hour) {
  return hour > 12 ? hour - 12 : hour;
}

void ClearGranted(Game& g) {
  SharedState& s = g.s;
  const int i = g.ops.grantedSignal;
  PlaySound(g, kAttentionSound);
  SetAspect(s, i, kAspectClear);
  DrawScene(g);
  s.signalRequestPending = -1;
}

// A main-line signal may first let the other train by, if its route is free.
void MaybeRunOtherTrain(Game& g) {
  SharedState& s = g.s;
  OperationsState& o = g.ops;
  const int i = o.grantedSignal;
  if (roles::IsOneOf(roles::kRoute1Signals, i)) {
    o.passFrom = s.passRoute1From;
    o.passRoute = 1;
    o.passTo = s.passRoute1To;
    if (AllFree(s, roles::kPassRoute1Free)) RunOtherTrain(g);
  } else if (roles::IsOneOf(roles::kRoute2Signals, i)) {
    o.passFrom = s.passRoute2From;
    o.passRoute = 2;
    o.passTo = s.passRoute2To;
    if (AllFree(s, roles::kPassRoute2Free)) RunOtherTrain(g);
  }
  o.passRoute = 0;  // a train that did not run leaves no guard signal behind
}

void Grant(Game& g) {
  SharedState& s = g.s;
  const int code = s.sigCode[g.ops.grantedSignal];
  PlaySound(g, kCallSound);
  WaitSeconds(g, 1);
  const bool ontoMain = LeadsOntoMain(code);
  if (ontoMain && s.clearMainPending) {
    AlertAndAcknowledge(
        g, "#$  CAN'T LEAVE BLOCK UNTIL MAINLINE CLEARED FOR " + s.trainName + ". ACK MSG");
    return;
  }
  if (ontoMain && DrawSucceeds(g)) MaybeRunOtherTrain(g);
  ClearGranted(g);
  if (s.clearMainPending) ReportClear(g);
}

// D at a district boundary signal brings the neighbouring district's picture in.
void ChangeDistrict(Game& g, bool rightward) {
  const int base = g.s.pictureBase;
  PlaySound(g, kCallSound);
  if (rightward && base == 0) LoadPicture(g, 2);
  if (rightward && base == 6) LoadPicture(g, 3);
  if (!rightward && base == 6) LoadPicture(g, 1);
  if (!rightward && base == 12) LoadPicture(g, 2);
  PlaySound(g, kAttentionSound);
  DrawScene(g);
}

enum class Answer { kNone, kGrant, kDistrictRight, kDistrictLeft };

// What signal i, at stop, means for the train: it stands just left of it facing right,
// or just right of it facing left.
Answer AnswerFor(const Game& g, int i) {
  const SharedState& s = g.s;
  const OperationsState& o = g.ops;
  const int segment = s.sigSegment[i];
  const int right = o.trainRightCar, left = o.trainLeftCar;
  const bool leftOfIt = right && VehicleTwoAway(s, segment, false) == right;
  const bool rightOfIt = left && VehicleTwoAway(s, segment, true) == left;
  switch (s.sigCode[i]) {
    case kInterlockRight:
    case kOntoMainRight:
      return leftOfIt ? Answer::kGrant : Answer::kNone;
    case kInterlockLeft:
    case kOntoMainLeft:
      return rightOfIt ? Answer::kGrant : Answer::kNone;
    case kDistrictRightward:
      return leftOfIt ? Answer::kDistrictRight : Answer::kNone;
    case kDistrictLeftward:
      return rightOfIt ? Answer::kDistrictLeft : Answer::kNone;
    default:
      return Answer::kNone;
  }
}

// The first signal at stop that the train stands at decides; the scan leaves its index
// in grantedSignal.
Answer ScanSignals(Game& g) {
  const SharedState& s = g.s;
  int16_t& i = g.ops.grantedSignal;
  for (i = 1; i <= s.signalCount && i <= kMaxSignals; ++i) {
    if (s.sigAspect[i] != kAspectStop) continue;
    const Answer a = AnswerFor(g, i);
    if (a != Answer::kNone) return a;
  }
  return Answer::kNone;
}

bool MainIsClear(const SharedState& s) {
  int segment = s.mainFrom;
  for (int steps = 0; steps < kMaxSegments; ++steps) {
    if (!Seg(s, segment) || s.segOccupant[segment]) return false;
    if (segment == s.mainTo) return true;
    segment = s.segRight[segment];
  }
  return false;  // a chain that never reaches mainTo
}

// The crew waits in the clear until the other train is due. The day may end first (the
// clock then stops for good): the order is dropped and no train passes.
bool WaitForOtherTrain(Game& g) {
  const SharedState& s = g.s;
  while (60 * s.clockHour + s.clockMinute < g.ops.otherTrainDueAt) {
    if (s.assignmentOver || s.clockOn == 0) return false;
    g.p.PauseSeconds(kWaitPollSeconds);
  }
  return true;
}

void PassAlongTheMain(Game& g) {
  SharedState& s = g.s;
  OperationsState& o = g.ops;
  o.passFrom = s.mainFrom;
  o.passTo = s.mainTo;
  int16_t saved[2];
  for (int k = 0; k < 2; ++k) {
    saved[k] = s.sigAspect[roles::kMainDistrictSignals[k]];
    s.sigAspect[roles::kMainDistrictSignals[k]] = kAspectClear;
  }
  RunOtherTrain(g);
  RestorePanelLabel(g);
  PlaySound(g, kAttentionSound);
  ShowMessage(g, kMessagePrompt);
  for (int k = 0; k < 2; ++k) s.sigAspect[roles::kMainDistrictSignals[k]] = saved[k];
  DrawScene(g);
}

}  // namespace

void CallDispatcher(Game& g) {
  if (!g.s.signalRequestPending) {
    switch (ScanSignals(g)) {
      case Answer::kGrant:
        Grant(g);
        return;
      case Answer::kDistrictRight:
        ChangeDistrict(g, true);
        return;
      case Answer::kDistrictLeft:
        ChangeDistrict(g, false);
        return;
      case Answer::kNone:
        break;
    }
  }
  if (g.s.clearMainPending) ReportClear(g);
}

bool OrderClearMain(Game& g) {
  SharedState& s = g.s;
  OperationsState& o = g.ops;
  if (s.clockOn == 0 || s.clearMainPending) return false;
  if (o.clearMainCountdown > 0) {
    --o.clearMainCountdown;
    return false;
  }
  o.clearMainCountdown = kOrderEvery;
  if (!DrawSucceeds(g)) return false;
  o.otherTrainSerial = static_cast<int16_t>(o.otherTrainSerial + kSerialStep);
  s.trainName = "EB-" + std::to_string(o.otherTrainSerial);
  s.clearMainPending = -1;
  o.clearMainOrdered = -1;
  Alert(g, "#$  CLEAR MAIN FOR " + s.trainName +
               " IN 30 MIN. ACK THIS MSG. CALL DISPATCHER WHEN CLEAR");
  PlaySound(g, kAttentionSound);
  s.trainDueHour = s.clockHour;
  s.trainDueMinute = s.clockMinute;
  AddMinutes(s.trainDueHour, s.trainDueMinute, kLeadMinutes);
  o.otherTrainDueAt = static_cast<int16_t>(60 * s.trainDueHour + s.trainDueMinute);
  PanelLine(g,
            " " + s.trainName + " DUE AT " + TwoDigits(Dial(s.trainDueHour)) + ":" +
                TwoDigits(s.trainDueMinute) + "  ",
            15);
  // The panel shows the train due in 30 minutes; the clock tick holds it late only 30
  // minutes after that.
  AddMinutes(s.trainDueHour, s.trainDueMinute, kLeadMinutes);
  WaitForAck(g);
  ShowMessage(g, kMessagePrompt);
  s.delayCount = 1;
  return true;
}

// The scan of CallDispatcher leaves its index in grantedSignal, and a saved assignment
// keeps the pending request but not the signal. A request is therefore acted on only
// while grantedSignal names a signal that a grant clears (codes 1 to 4) and that is still
// clear; otherwise (after a restore, say, with an index of an earlier scan) nobody knows
// which signal was granted, and the request is dropped without touching any signal.
void ReturnGrantedSignal(Game& g) {
  SharedState& s = g.s;
  if (!s.signalRequestPending) return;
  const int i = g.ops.grantedSignal;
  const bool known = i >= 1 && i <= s.signalCount && i <= kMaxSignals &&
                     IsInterlocking(s.sigCode[i]) && s.sigAspect[i] == kAspectClear;
  if (!known) {
    s.signalRequestPending = 0;
    return;
  }
  const int segment = s.sigSegment[i];
  if (OccupantOf(s, LeftOf(s, segment)) || OccupantOf(s, segment) ||
      OccupantOf(s, RightOf(s, segment))) {
    return;
  }
  s.signalRequestPending = 0;
  SetAspect(s, i, kAspectStop);
  // The lamp reaches the picture and the screen with the move's own redraw.
}

void ReportClear(Game& g) {
  SharedState& s = g.s;
  PlaySound(g, kCallSound);
  if (!MainIsClear(s)) {
    AlertAndAcknowledge(g, "#$  MAINLINE NOT CLEARED. ACK MSG. CALL DISPATCHER WHEN CLEAR");
    return;
  }
  Alert(g, "#$  STAY IN CLEAR. WAIT FOR " + s.trainName);
  PlaySound(g, kWarningSound);
  g.p.EnableClockEvent();
  const bool due = WaitForOtherTrain(g);
  s.clearMainPending = 0;
  if (due) {
    PassAlongTheMain(g);
  } else {
    RestorePanelLabel(g);
    g.p.EnableClockEvent();
  }
}

}  // namespace morvant
