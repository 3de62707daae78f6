// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/rules.h"

#include <string>

#include "game/devices/message_line.h"
#include "game/devices/sound.h"
#include "game/exit_codes.h"
#include "game/game.h"
#include "game/layout/layout_roles.h"
#include "game/operations/operations.h"
#include "game/operations/score_display.h"
#include "game/operations/view.h"

namespace morvant {
namespace {

constexpr int16_t kViolationPoints = 25;
constexpr int16_t kUnsafeConsistPoints = 75;
constexpr int16_t kAckNone = -1, kAckKey = 0;
// Sound 7 marks the rules a crew may break at a price when nobody asks for an answer.
constexpr int16_t kYieldingSound = kWarningSound;
constexpr int kCarLength = 4;  // segments from one vehicle to the next

constexpr int16_t kLevel = 0, kRising = 1, kFalling = 2;

bool ForeignRoadEnd(int segment, bool left) {
  return roles::IsOneOf(left ? roles::kForeignEndsWest : roles::kForeignEndsEast, segment);
}

int16_t Back(const SharedState& s, int segment, bool left) {
  return left ? RightOf(s, segment) : LeftOf(s, segment);
}

// The segment `steps` segments behind `segment`, or 0 when the track ends or is cut first.
int Behind(const SharedState& s, int segment, int steps, bool left) {
  for (int i = 0; i < steps && segment; ++i) segment = Seg(s, Back(s, segment, left));
  return segment;
}

// The leading vehicle and the one coupled behind it, drawn tilted against each other
// where the train hit the end. The picture stays until the next redraw.
void ShowBump(Game& g, int end, bool left) {
  SharedState& s = g.s;
  const int behind = g.ops.trainLength > 1 ? Behind(s, end, kCarLength, left) : 0;
  s.segSlope[end] = kRising;
  if (behind) s.segSlope[behind] = kFalling;
  DrawScene(g);
  s.segSlope[end] = kLevel;
  if (behind) s.segSlope[behind] = kLevel;
}

}  // namespace

void RuleViolation(Game& g, int16_t sound) {
  SharedState& s = g.s;
  OperationsState& o = g.ops;
  o.ruleSound = sound;
  s.penaltyPoints = static_cast<int16_t>(s.penaltyPoints + kViolationPoints);
  if (s.msgAckMode == kAckNone) {
    if (sound == kYieldingSound) {
      o.skipRuleChecks = -1;  // the move asked again goes straight through
    } else {
      o.skipRuleChecks = 0;
      WaitForAck(g);
    }
    ShowScore(g);
    return;
  }
  if (s.msgAckMode == kAckKey) s.msgText += ". PLEASE ACKNOWLEDGE";
  SoundRequest(g, o.ruleSound);
  if (SoundFailed(o.ruleSound)) {  // no sound device is silence, not a failure
    s.exitCode = exit_code::kProgramError;
    return;
  }
  ShowMessage(g, kMessageAlert);
  WaitForAck(g);
  ShowScore(g);
  ShowMessage(g, kMessagePrompt);
}

void Violation(Game& g, std::string_view message, int16_t sound) {
  g.p.SuspendClockEvent();
  g.s.msgText = std::string(message);
  RuleViolation(g, sound);
}

void EndOfTrack(Game& g, int direction) {
  SharedState& s = g.s;
  const bool left = direction == s.dirCodeLeft;
  const int end = Seg(s, s.vehSegment[left ? g.ops.trainLeftCar : g.ops.trainRightCar]);
  if (ForeignRoadEnd(end, left)) {
    Violation(g, "#$  CANNOT ENTER FOREIGN ROAD TRACKS", kMisalignedSound);
    return;
  }
  if (end) ShowBump(g, end, left);
  Violation(g, "#$  HIT END OF TRACK", kEndOfTrackSound);
}

void CheckTrainOrder(Game& g) {
  SharedState& s = g.s;
  if (g.ops.trainRightCar == kEngine && g.ops.trainLeftCar == kCaboose) return;
  s.penaltyPoints = static_cast<int16_t>(s.penaltyPoints + kUnsafeConsistPoints);
  Violation(g, "#$  UNSAFE (ENGINE/CABOOSE) TRAIN CONSIST", kYieldingSound);
}

}  // namespace morvant
