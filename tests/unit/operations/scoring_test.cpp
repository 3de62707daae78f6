// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/scoring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/operations/train.h"
#include "movement_fixture.h"
#include "support/case_name.h"

namespace morvant {
namespace {

struct RatingCase {
  int earned, cars;
  std::string rating;
};

class RatingTest : public ::testing::TestWithParam<RatingCase> {};

TEST_P(RatingTest, RatesTheEarnedCreditsPerCar) {
  EXPECT_EQ(Rating(GetParam().earned, GetParam().cars), GetParam().rating);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, RatingTest,
                         ::testing::Values(RatingCase{801, 4, "GREAT"}, RatingCase{800, 4, "GOOD"},
                                           RatingCase{700, 4, "GOOD"}, RatingCase{641, 4, "GOOD"},
                                           RatingCase{640, 4, "FAIR"}, RatingCase{320, 4, "FAIR"},
                                           RatingCase{319, 4, "POOR"}, RatingCase{0, 1, "POOR"}),
    [](const auto& info) { return testing::CaseName(std::to_string(info.param.earned) + " for " + std::to_string(info.param.cars) + " cars"); });

// Three cars: one set out on 20, one through car and one picked up, both for the yard.
class WorkTest : public testing::TrackTest {
 protected:
  WorkTest() {
    Track(10, 30);
    Track(41, 502, 0);  // the main line, lined straight through
    Track(555, 580, 30);
    Track(590, 602, 60);
    SharedState& s = g().s;
    s.carCount = 3;
    s.carsRemaining = 3;
    s.creditPoints = 200;  // the two cars that started in the yard
    s.clockOn = -1;
    s.clockHour = 8;
    s.clockMinute = 40;
    Car(1, "S", 20, 20);
    Car(2, "X", 999, 592);
    Car(3, "P", 999, 596);
    Place(kCaboose, 560);
    Place(kEngine, 573);
    g().p.EnableClockEvent();
  }
  void Car(int k, const char* kind, int dest, int at) {
    g().s.vehKind[k] = kind;
    g().s.vehDest[k] = static_cast<int16_t>(dest);
    g().s.vehListY[k] = static_cast<int16_t>(180 + 14 * k);
    Place(k, at);
  }
  void Credit(int k) {
    g().s.vehDone[k] = 1;
    --g().s.carsRemaining;
  }
  void Work() {
    ComputeTrain(g());
    CheckWork(g());
  }
};

TEST_F(WorkTest, CreditsDeliveredCarsAndStarsThemOnTheSwitchList) {
  SharedState& s = g().s;
  s.vehSegment[2] = 0;  // the through car is not in the yard: take it off the layout
  s.segOccupant[592] = 0;
  Place(2, 25);
  Work();
  EXPECT_EQ(s.vehDone[1], 1);
  EXPECT_EQ(s.vehDone[2], 0);
  EXPECT_EQ(s.vehDone[3], 0);  // a pick-up in the yard but not in the train
  EXPECT_EQ(s.creditPoints, 300);
  EXPECT_EQ(s.carsRemaining, 2);
  const auto star = [&](int k) {
    return platform::headless::ReadText(g().p.video, kFont, 25, s.vehListY[k], 1, false);
  };
  EXPECT_EQ(star(1), "*");
  EXPECT_NE(star(2), "*");
  EXPECT_EQ(s.assignmentOver, 0);
}

// A delivery changes the credits and the earned figure as well as the cars figure: the
// panel shows all three at once, not at the next redraw of the scene.
TEST_F(WorkTest, ACreditShowsOnThePanelAtOnce) {
  SharedState& s = g().s;
  s.penaltyPoints = 2;
  const auto panel = [&](int column, int row, int length) {
    return platform::headless::ReadText(g().p.video, kFont, column, row, length, false);
  };
  Work();  // the car to set out on its place, the through car in the yard
  ASSERT_EQ(s.creditPoints, 400);
  EXPECT_EQ(panel(75, 9, 4), "0400");
  EXPECT_EQ(panel(75, 23, 4), "0002");
  EXPECT_EQ(panel(75, 37, 4), "0398");
  EXPECT_EQ(panel(78, 123, 1), "1");
}

struct Finish {
  std::string name;
  int clockOn, hour;
  bool mainLineCut;
  int credits, penalties;
  std::string message;
};

class FinishTest : public WorkTest, public ::testing::WithParamInterface<Finish> {};

TEST_P(FinishTest, EndsTheAssignmentWithTheCreditsEarnedAndARating) {
  const Finish& c = GetParam();
  SharedState& s = g().s;
  Credit(3);  // picked up earlier, now in the yard
  s.creditPoints = 300;
  s.clockOn = static_cast<int16_t>(c.clockOn);
  s.clockHour = static_cast<int16_t>(c.hour);
  if (c.mainLineCut) s.segRight[300] = -1;
  Work();
  EXPECT_EQ(s.creditPoints, c.credits);
  EXPECT_EQ(s.penaltyPoints, c.penalties);
  EXPECT_EQ(s.earnedCredits, c.credits - c.penalties);
  EXPECT_EQ(MessageLine(), c.message);
  EXPECT_EQ(s.assignmentOver, -1);
  EXPECT_EQ(s.clockOn, 0);
  EXPECT_EQ(g().p.clockEvent.state(), platform::ClockEvent::State::Off);
}

// 300 + 200 for the two cars delivered now + 100 again for the pick-up, then the time bonus.
INSTANTIATE_TEST_SUITE_P(
    Days, FinishTest,
    ::testing::Values(Finish{"HourToSpare", -1, 8, false, 700, 0,
                             "ASSIGNMENT COMPLETE. EARNED 700 PENSION CREDITS. GREAT SCORE!"},
                      Finish{"NoTimeLeft", -1, 9, false, 600, 0,
                             "ASSIGNMENT COMPLETE. EARNED 600 PENSION CREDITS. GOOD SCORE!"},
                      Finish{"ClockOff", 0, 6, false, 600, 0,
                             "ASSIGNMENT COMPLETE. EARNED 600 PENSION CREDITS. GOOD SCORE!"},
                      Finish{"EarlyFinish", -1, 6, false, 900, 0,
                             "ASSIGNMENT COMPLETE. EARNED 900 PENSION CREDITS. GREAT SCORE!"},
                      Finish{"MainLineSwitchLeftReversed", -1, 9, true, 600, 100,
                             "ASSIGNMENT COMPLETE. EARNED 500 PENSION CREDITS. GOOD SCORE!"}),
    [](const auto& info) { return info.param.name; });

struct NotYet {
  std::string name;
  int vehicle, segment;  // moved here (0: off the layout) before the check
  const char* kind;      // the vehicle's kind instead, when not null
};

class NotYetTest : public WorkTest, public ::testing::WithParamInterface<NotYet> {};

TEST_P(NotYetTest, TheAssignmentEndsOnlyWithEveryVehicleWhereItBelongs) {
  const NotYet& c = GetParam();
  SharedState& s = g().s;
  Credit(3);
  if (c.kind) s.vehKind[c.vehicle] = c.kind;
  if (c.segment) {
    s.segOccupant[s.vehSegment[c.vehicle]] = 0;
    Place(c.vehicle, c.segment);
  }
  Work();
  EXPECT_EQ(s.assignmentOver, 0);
  EXPECT_EQ(s.clockOn, -1);
}

INSTANTIATE_TEST_SUITE_P(Places, NotYetTest,
                         ::testing::Values(NotYet{"EngineAway", kEngine, 570, nullptr},
                                           NotYet{"CabooseAway", kCaboose, 565, nullptr},
                                           NotYet{"PickUpOutsideTheYard", 3, 26, nullptr},
                                           NotYet{"CarOfNoKnownKindNeverCredited", 2, 0, "Q"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WorkTest, NothingIsCreditedOnceTheAssignmentIsOver) {
  g().s.assignmentOver = -1;
  Work();
  EXPECT_EQ(g().s.creditPoints, 200);
  EXPECT_EQ(g().s.vehDone[1], 0);
}

TEST_F(WorkTest, WithoutAcknowledgementsAReversedMainLineSwitchLeavesTheRuleChecksSkipped) {
  SharedState& s = g().s;
  s.msgAckMode = -1;
  s.segRight[300] = -1;
  Credit(3);
  Work();
  EXPECT_EQ(s.penaltyPoints, 100);
  EXPECT_EQ(s.assignmentOver, -1);
  EXPECT_EQ(g().ops.skipRuleChecks, -1);  // carried into the next assignment's first move
}

}  // namespace
}  // namespace morvant
