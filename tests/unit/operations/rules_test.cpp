// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/operations/movement.h"
#include "game/operations/operations.h"
#include "game/operations/train.h"
#include "movement_fixture.h"

namespace morvant {
namespace {

// Checks the operating rules that MoveTrain applies before the train moves, and what a broken rule
// costs. A typical test places vehicles on numbered segments, sets lastDirection and the condition
// under test, makes one move, then reads the engine's segment, the penalty points and the message
// line. A refused move leaves the engine where it stood, while some violations are charged and the
// move still happens. The message is on the line only during the wait inside the call, so its
// capture has to be queued beforehand. AckTest calls Violation directly to cover the settings of
// msgAckMode, which decide whether that wait happens at all.
const std::string kPrompt = "SELECT ACTION WITH BUTTONS, KEYS OR POINTING DEVICE";

class RuleTest : public testing::TrackTest {
 protected:
  // Gives each test plain track from segment 1 to 60, so 1 and 60 are its ends. Tests that need
  // other segment numbers call Track again themselves.
  RuleTest() { Track(1, 60); }
  double Now() { return tg.host.Now(); }
};

struct Ahead {
  std::string name;
  int direction;  // 1 right, 2 left; the engine stands on 30
  int code;       // put on the segment two ahead (28 or 32)
  int whistleDue;
  int cutFrom;          // a segment whose link onward is cut; 0 none
  std::string message;  // empty: the train moves
};

// Runs one rightward or leftward move per case from segment 30, with a single obstacle set up
// ahead of the engine.
class AheadTest : public RuleTest, public ::testing::WithParamInterface<Ahead> {};

TEST_P(AheadTest, RefusesTheMoveWithItsMessageOrLetsTheTrainGo) {
  const Ahead& c = GetParam();
  SharedState& s = g().s;
  const bool left = c.direction == 2;
  Place(kEngine, 30);
  // The rule looks two segments ahead of where the engine stands: from 30 that is 32 going right
  // and 28 going left, one beyond the segment the move would enter.
  s.segIndicator[left ? 28 : 32] = static_cast<int16_t>(c.code);
  // Only the link in the direction of travel is cut. With cutFrom 31 going right, segRight[31]
  // becomes -1, so the way from 31 to 32 is gone.
  if (c.cutFrom) (left ? s.segLeft : s.segRight)[c.cutFrom] = -1;
  s.whistleDue = static_cast<int16_t>(c.whistleDue);
  s.lastDirection = static_cast<int16_t>(c.direction);
  g().ops.cmd = static_cast<int16_t>(left ? kCmdLeft : kCmdRight);
  CaptureMessageAtNextIdle();
  MoveTrain(g(), c.direction);
  // An allowed move goes exactly one segment, from 30 to 31 or 29, and costs nothing.
  if (c.message.empty()) {
    EXPECT_EQ(s.vehSegment[kEngine], left ? 29 : 31);
    EXPECT_EQ(s.penaltyPoints, 0);
  } else {
    EXPECT_EQ(s.vehSegment[kEngine], 30);
    EXPECT_EQ(s.penaltyPoints, 25);
    // The text comes from the capture made during the wait; by the time MoveTrain returns, the
    // prompt has replaced it.
    EXPECT_EQ(shownMessage, c.message);
    EXPECT_EQ(MessageLine(), kPrompt);
    // The acknowledgement has taken the place of the move command that was put in cmd above.
    EXPECT_EQ(g().ops.cmd, kCmdAcknowledge);
  }
}

const std::string kWhistle = "#$  PASSING WHISTLE POST WITHOUT SIGNALING";
const std::string kProtecting = "#$  PASSING SIGNAL PROTECTING SWITCH";
const std::string kInterlocking = "#$  PASSING INTERLOCKING SIGNAL";
const std::string kMisaligned = "#$  MISALIGNED SWITCH POINTS";

// Codes 6 and 7 are whistle posts that count only for leftward and rightward moves respectively,
// and only while whistleDue is -1. Code 5 stops both directions; 1, 3 and 10 are shown stopping a
// leftward move, and 2, 4 and 9 a rightward one. The cuts pin which links are examined: going
// right from 30, those leaving 30, 31, 33 and 34 are noticed, but a cut at 32 alone still lets the
// train go. Leftward numbers mirror this, so 29 is the second link and 26 the fifth.
INSTANTIATE_TEST_SUITE_P(Codes, AheadTest,
                         ::testing::Values(Ahead{"WhistleLeftDue", 2, 6, -1, 0, kWhistle},
                                           Ahead{"WhistleLeftSounded", 2, 6, 0, 0, ""},
                                           Ahead{"WhistleRightDue", 1, 7, -1, 0, kWhistle},
                                           Ahead{"LeftwardPostMovingRight", 1, 6, -1, 0, ""},
                                           Ahead{"RightwardPostMovingLeft", 2, 7, -1, 0, ""},
                                           Ahead{"ProtectingLeft", 2, 5, 0, 0, kProtecting},
                                           Ahead{"ProtectingRight", 1, 5, 0, 0, kProtecting},
                                           Ahead{"Interlocking1Left", 2, 1, 0, 0, kInterlocking},
                                           Ahead{"Interlocking3Left", 2, 3, 0, 0, kInterlocking},
                                           Ahead{"Interlocking1Right", 1, 1, 0, 0, ""},
                                           Ahead{"Interlocking2Right", 1, 2, 0, 0, kInterlocking},
                                           Ahead{"Interlocking4Right", 1, 4, 0, 0, kInterlocking},
                                           Ahead{"Interlocking4Left", 2, 4, 0, 0, ""},
                                           Ahead{"District9Right", 1, 9, 0, 0, kInterlocking},
                                           Ahead{"District10Left", 2, 10, 0, 0, kInterlocking},
                                           Ahead{"NoTestCode", 1, 8, 0, 0, ""},
                                           Ahead{"CutRightInFront", 1, 0, 0, 30, kMisaligned},
                                           Ahead{"CutTwoAhead", 1, 0, 0, 31, kMisaligned},
                                           Ahead{"CutTwoAheadLeft", 2, 0, 0, 29, kMisaligned},
                                           Ahead{"CutThreeAheadIsNotSeenYet", 1, 0, 0, 32, ""},
                                           Ahead{"CutFourAhead", 1, 0, 0, 33, kMisaligned},
                                           Ahead{"CutFiveAhead", 1, 0, 0, 34, kMisaligned},
                                           Ahead{"CutFiveAheadLeft", 2, 0, 0, 26, kMisaligned}),
                         [](const auto& info) { return info.param.name; });

// The post stands on 30, so the first move, from 27, looks at 29 and passes freely. The second,
// from 28, looks at 30 and is refused for 25 points. Once the whistle has cleared whistleDue, the
// same move succeeds without a further charge.
TEST_F(RuleTest, APostIsPassedOnlyWithTheWhistleSoundedAfterTheLastAdvance) {
  SharedState& s = g().s;
  Place(kEngine, 27);
  s.segIndicator[30] = 7;
  s.lastDirection = 1;
  g().ops.cmd = kCmdRight;
  MoveTrain(g(), Right());  // an advance: the whistle is due from now on
  EXPECT_EQ(s.whistleDue, -1);
  MoveTrain(g(), Right());
  EXPECT_EQ(s.vehSegment[kEngine], 28);
  EXPECT_EQ(s.penaltyPoints, 25);
  g().ops.cmd = kCmdWhistle;
  // Redispatch acts on the command left in cmd, so cmd has to hold the whistle before this call.
  Redispatch(g());
  EXPECT_EQ(s.whistleDue, 0);
  MoveTrain(g(), Right());
  EXPECT_EQ(s.vehSegment[kEngine], 29);
  EXPECT_EQ(s.penaltyPoints, 25);
}

struct Ack {
  std::string name;
  // A positive mode waits that many seconds, 0 waits for the acknowledgement key, and -1 neither
  // shows a message nor waits.
  int mode;
  // In these cases the value matters only under mode -1: with 7 the move command stays in cmd,
  // with 5 the move is refused.
  int16_t sound;
  std::string shown;  // on the message line while it waits
  int16_t cmdAfter;   // the move command was in cmd before
  // The test sets skipRuleChecks to -1 first, so 0 here means that Violation cleared it.
  int16_t skipAfter;
  double secondsAtLeast, secondsBelow;
};

class AckTest : public RuleTest, public ::testing::WithParamInterface<Ack> {};

TEST_P(AckTest, ChargesShowsAndWaitsAsTheSettingsSay) {
  const Ack& c = GetParam();
  SharedState& s = g().s;
  s.msgAckMode = static_cast<int16_t>(c.mode);
  g().ops.cmd = kCmdRight;
  g().ops.skipRuleChecks = -1;
  if (c.mode == 0) {
    // Another command first: it is lost, only the acknowledgement ends the wait.
    tg.host.AtIdle([this] {
      shownMessage = MessageLine();
      tg.host.Key('D');
    });
    // Runs at a later idle than the callback above, so the wait must still be going on after D has
    // been read.
    tg.host.AtIdle([this] { tg.host.Key('A'); });
  } else {
    tg.host.Key('G');  // typed while the message shows
    CaptureMessageAtNextIdle();
  }
  const double start = Now();
  Violation(g(), "#$  HIT END OF TRACK", c.sound);
  const double took = Now() - start;
  // The charge is the same 25 in every mode, also when no message is shown.
  EXPECT_EQ(s.penaltyPoints, 25);
  EXPECT_EQ(shownMessage, c.shown);
  // Without a message the line stays empty; otherwise the prompt is put back once the wait is
  // over.
  EXPECT_EQ(MessageLine(), c.shown.empty() ? "" : kPrompt);
  EXPECT_EQ(g().ops.cmd, c.cmdAfter);
  EXPECT_EQ(g().ops.skipRuleChecks, c.skipAfter);
  EXPECT_GE(took, c.secondsAtLeast);
  EXPECT_LT(took, c.secondsBelow);
  if (c.mode > 0) {
    EXPECT_TRUE(g().p.Inkey().empty());  // the keys typed meanwhile are gone
  }
  EXPECT_EQ(s.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AckTest,
    ::testing::Values(
        Ack{"ThreeSeconds", 3, 6, "#$  HIT END OF TRACK", kCmdAcknowledge, -1, 3.0, 3.5},
        Ack{"OneSecondYielding", 1, 7, "#$  HIT END OF TRACK", kCmdAcknowledge, -1, 1.0, 1.5},
        Ack{"Key", 0, 6, "#$  HIT END OF TRACK. PLEASE ACKNOWLEDGE", kCmdAcknowledge, -1, 0, 5},
        Ack{"NoneYielding", -1, 7, "", kCmdRight, -1, 0, 0.1},
        Ack{"NoneRefusing", -1, 5, "", kCmdAcknowledge, 0, 0, 0.1}),
    [](const auto& info) { return info.param.name; });

// The engine passes code 2 on 32 for 25 points and reaches 31. The cut beyond 32 then holds it
// there for another 25, which makes 50.
TEST_F(RuleTest, WithoutAcknowledgementsAStopSignalIsPassedAtAPriceAndAMisalignedSwitchIsNot) {
  SharedState& s = g().s;
  s.msgAckMode = -1;
  Place(kEngine, 30);
  s.segIndicator[32] = 2;
  s.lastDirection = 1;
  s.whistleDue = 0;
  g().ops.cmd = kCmdRight;
  MoveTrain(g(), Right());
  EXPECT_EQ(s.vehSegment[kEngine], 31);
  EXPECT_EQ(s.penaltyPoints, 25);
  // The permission to skip the checks lasts for one move. If it stayed set, the next move would
  // not be checked against the cut.
  EXPECT_EQ(g().ops.skipRuleChecks, 0);

  s.segRight[32] = -1;  // now the way two ahead is cut
  // Removes the signal so that the cut link is the only thing left to object to.
  s.segIndicator[32] = 0;
  MoveTrain(g(), Right());
  EXPECT_EQ(s.vehSegment[kEngine], 31);
  EXPECT_EQ(s.penaltyPoints, 50);
  EXPECT_EQ(g().ops.skipRuleChecks, 0);
  EXPECT_EQ(MessageLine(), "");
}

// The move that passes a stop signal at a price under NONE skips every check, the
// coupling by contact included: a car standing four segments ahead is not coupled, and the
// train stops three segments short of it.
TEST_F(RuleTest, WithoutAcknowledgementsThePricedMoveAlsoSkipsTheCouplingByContact) {
  SharedState& s = g().s;
  s.msgAckMode = -1;
  Place(kEngine, 30);
  Place(1, 34);
  s.segIndicator[32] = 2;
  s.lastDirection = 1;
  s.whistleDue = 0;
  g().ops.cmd = kCmdRight;
  MoveTrain(g(), Right());
  EXPECT_EQ(s.penaltyPoints, 25);
  EXPECT_EQ(s.vehSegment[kEngine], 31);
  EXPECT_EQ(s.vehSegment[1], 34);
  // A coupling belongs to the segment halfway between two vehicles, so 30 and 34 would have been
  // joined on 32.
  EXPECT_EQ(s.segCoupling[32], 0);
}

struct End {
  std::string name;
  int from, to;  // the track
  int engineAt, direction;
  std::string message;
};

class EndTest : public RuleTest, public ::testing::WithParamInterface<End> {};

TEST_P(EndTest, RefusesTheMoveAtTheEndOfTheTrack) {
  const End& c = GetParam();
  Track(c.from, c.to);
  Place(kEngine, c.engineAt);
  g().s.lastDirection = static_cast<int16_t>(c.direction);
  CaptureMessageAtNextIdle();
  MoveTrain(g(), c.direction);
  EXPECT_EQ(g().s.vehSegment[kEngine], c.engineAt);
  EXPECT_EQ(g().s.penaltyPoints, 25);
  EXPECT_EQ(shownMessage, c.message);
  // The refused move must not leave the engine's segment tilted.
  EXPECT_EQ(g().s.segSlope[c.engineAt], 0);
}

const std::string kEnd = "#$  HIT END OF TRACK";
const std::string kForeign = "#$  CANNOT ENTER FOREIGN ROAD TRACKS";

// The foreign road message belongs to four ends: 172 and 389 going left, 574 and 602 going right.
// The last case uses the other end of the 172 track, where the ordinary message applies.
INSTANTIATE_TEST_SUITE_P(
    Ends, EndTest,
    ::testing::Values(End{"Left", 1, 60, 1, 2, kEnd}, End{"Right", 1, 60, 60, 1, kEnd},
                      End{"Foreign172", 172, 190, 172, 2, kForeign},
                      End{"Foreign389", 389, 400, 389, 2, kForeign},
                      End{"Foreign574", 565, 574, 574, 1, kForeign},
                      End{"Foreign602", 590, 602, 602, 1, kForeign},
                      End{"ForeignOnlyTowardsTheRoad", 172, 190, 190, 1, kEnd}),
    [](const auto& info) { return info.param.name; });

struct Bump {
  std::string name;
  std::vector<std::pair<int, int>> vehicles;
  std::vector<int> couplings;
  int direction;
  std::vector<std::pair<int, int>> tilted;  // segment, pose while drawn
};

class BumpTest : public RuleTest, public ::testing::WithParamInterface<Bump> {};

// Compares whole screens, because the tilt survives only in the picture: MoveTrain has already set
// the slopes back to 0 when it returns.
TEST_P(BumpTest, TheTrainIsShownBumpedUntilTheNextRedraw) {
  const Bump& c = GetParam();
  SharedState& s = g().s;
  for (auto [v, segment] : c.vehicles) Place(v, segment);
  for (int segment : c.couplings) Couple(segment);
  s.lastDirection = static_cast<int16_t>(c.direction);
  MoveTrain(g(), c.direction);
  for (int i = 1; i <= 60; ++i) ASSERT_EQ(s.segSlope[i], 0) << i;
  // A copy of all planes, since the redraws below overwrite the screen.
  const auto afterBump = g().p.video.plane;

  for (auto [segment, pose] : c.tilted) s.segSlope[segment] = static_cast<int16_t>(pose);
  DrawScene(g());
  EXPECT_EQ(g().p.video.plane, afterBump);  // exactly the tilted vehicles
  for (auto [segment, pose] : c.tilted) s.segSlope[segment] = 0;
  DrawScene(g());
  // The level picture has to differ, or the equality above would prove nothing about the tilt.
  EXPECT_NE(g().p.video.plane, afterBump);
}

// The vehicle at the end of the track takes pose 1 and the one behind it pose 2; a third stays
// level. PairRight mirrors PairLeft, with 60 and 56 tilted in place of 1 and 5.
INSTANTIATE_TEST_SUITE_P(
    Trains, BumpTest,
    ::testing::Values(
        Bump{"EngineAlone", {{kEngine, 1}}, {}, 2, {{1, 1}}},
        Bump{"PairLeft", {{kCaboose, 1}, {kEngine, 5}, {4, 9}}, {3, 7}, 2, {{1, 1}, {5, 2}}},
        Bump{"PairRight",
             {{kCaboose, 52}, {kEngine, 56}, {4, 60}},
             {54, 58},
             1,
             {{60, 1}, {56, 2}}}),
    [](const auto& info) { return info.param.name; });

struct Order {
  std::string name;
  int checkAt;                   // where the right end stands
  std::vector<int> leftToRight;  // vehicles four segments apart, coupled
  int penalty;
};

class OrderTest : public RuleTest, public ::testing::WithParamInterface<Order> {};

TEST_P(OrderTest, HeadingOntoTheMainTheEngineLeadsAndTheCabooseTrails) {
  const Order& c = GetParam();
  SharedState& s = g().s;
  Track(c.checkAt - 20, c.checkAt + 20);
  const int n = static_cast<int>(c.leftToRight.size());
  for (int k = 0; k < n; ++k) {
    // Places the row so that its last vehicle stands on checkAt. Three vehicles at 101 stand on
    // 93, 97 and 101, coupled on 95 and 99.
    Place(c.leftToRight[k], c.checkAt - 4 * (n - 1 - k));
    if (k > 0) Couple(c.checkAt - 4 * (n - 1 - k) - 2);
  }
  s.lastDirection = 1;
  s.whistleDue = 0;
  if (c.penalty) CaptureMessageAtNextIdle();
  MoveTrain(g(), Right());
  EXPECT_EQ(s.penaltyPoints, c.penalty);
  EXPECT_EQ(s.vehSegment[c.leftToRight.back()], c.checkAt + 1);  // the move still happens
  if (c.penalty) {
    EXPECT_EQ(shownMessage, "#$  UNSAFE (ENGINE/CABOOSE) TRAIN CONSIST");
  }
}

// The check applies on 101, 323 and 502. It wants the engine rightmost and a caboose leftmost; a
// car ahead of the engine, a leading caboose or a missing one each cost 100. The same lone engine
// on 200 pays nothing.
INSTANTIATE_TEST_SUITE_P(
    MakeUps, OrderTest,
    ::testing::Values(Order{"RightOrderAt101", 101, {kCaboose, 1, kEngine}, 0},
                      Order{"RightOrderAt323", 323, {kCaboose, kEngine}, 0},
                      Order{"CarTrailingAt502", 502, {kCaboose, 1, kEngine, 2}, 100},
                      Order{"EnginePushingAt101", 101, {kEngine, 1, kCaboose}, 100},
                      Order{"EngineAloneAt323", 323, {kEngine}, 100},
                      Order{"NoCabooseAt502", 502, {3, kEngine}, 100},
                      Order{"ElsewhereNothingIsChecked", 200, {kEngine}, 0}),
    [](const auto& info) { return info.param.name; });

// The make-up check is charged before the way ahead is looked at: a train refused further
// on (here by points lined against it) stays on the check segment and pays the check
// again with every retry.
TEST_F(RuleTest, ARefusedMoveFromACheckSegmentPaysTheCheckAgainOnEveryRetry) {
  SharedState& s = g().s;
  Track(90, 110);
  Place(kEngine, 101);
  s.segRight[101] = -1;  // the points in front are lined the other way
  s.lastDirection = 1;
  s.whistleDue = 0;
  MoveTrain(g(), Right());
  const int16_t once = s.penaltyPoints;
  EXPECT_EQ(s.vehSegment[kEngine], 101);
  // The lone engine fails the make-up check for 100, and the refusal may add its own charge. The
  // exact sum is left open; the retry only has to double it.
  EXPECT_GE(once, 100);
  MoveTrain(g(), Right());
  EXPECT_EQ(s.vehSegment[kEngine], 101);
  EXPECT_EQ(s.penaltyPoints, 2 * once);
}

// A lone engine on 101 would pay 100 going right; going left it moves to 100 free of charge.
TEST_F(RuleTest, TheOrderIsNotCheckedOnALeftwardMove) {
  Track(90, 110);
  Place(kEngine, 101);
  g().s.lastDirection = 2;
  MoveTrain(g(), Left());
  EXPECT_EQ(g().s.penaltyPoints, 0);
  EXPECT_EQ(g().s.vehSegment[kEngine], 100);
}

TEST_F(RuleTest, ASkippedCheckNeverTakesTheTrainOffTheTrack) {
  SharedState& s = g().s;
  Place(kEngine, 1);
  ComputeTrain(g());
  g().ops.skipRuleChecks = -1;  // left over from the end of the last assignment
  s.lastDirection = 2;
  MoveTrain(g(), Left());
  EXPECT_EQ(s.vehSegment[kEngine], 1);
  // Segment 0 lies just past the end at 1, so an unchecked move would have put the engine there.
  EXPECT_EQ(s.segOccupant[0], 0);
  EXPECT_EQ(g().ops.skipRuleChecks, 0);
  MoveTrain(g(), Left());  // checked again: the end of the track
  // The total is 25, so the first, skipped move was stopped without a charge.
  EXPECT_EQ(s.penaltyPoints, 25);
}

}  // namespace
}  // namespace morvant
