// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/dispatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch_layout.h"
#include "game/operations/train.h"

namespace morvant::testing {
namespace {

using ::testing::HasSubstr;

constexpr int kSignalSegment = 30;
constexpr int kLeftOfSignal = 28, kRightOfSignal = 32;
const std::string kPrompt = "SELECT ACTION WITH BUTTONS, KEYS OR POINTING DEVICE";

class DispatcherTest : public DispatchTest {
 protected:
  DispatcherTest() {
    SharedState& st = s();
    st.passRoute1From = 5;
    st.passRoute1To = 20;
    st.passRoute2From = 30;
    st.passRoute2To = 45;
    st.sigAspect[36] = st.sigAspect[37] = 2;  // guards: 3 again only after a run
    Chain(61, 70, 21, 120);                   // a siding off the main, out of its way
  }

  // The dispatcher's order to clear the main, given at hour:minute with a draw that
  // succeeds; `seen` gets what the line showed at its acknowledgement.
  bool OrderAt(int hour, int minute, std::vector<std::string>& seen) {
    SharedState& st = s();
    st.clockHour = static_cast<int16_t>(hour);
    st.clockMinute = static_cast<int16_t>(minute);
    st.clearMainPending = 0;
    st.delayCount = 0;
    g().ops.clearMainCountdown = 0;
    NextDrawSucceeds(true);
    AcknowledgeNoting(seen);
    return OrderClearMain(g());
  }

  void Engine(int segment) {
    for (int k = 1; k <= s().segmentCount; ++k)
      if (s().segOccupant[k] == kEngine) s().segOccupant[k] = 0;
    Place(kEngine, segment);
    ComputeTrain(g());
  }

  // The next draw of the generator, without taking it.
  double PeekRandom() {
    platform::Random copy = g().p.random;
    return copy.Next();
  }
};

struct GrantCase {
  const char* what;
  int signal, code, engineAt;
  bool drawSucceeds;
  bool cleared, otherTrainRan;
};

TEST_F(DispatcherTest, GrantsAtInterlockingAndMainLineSignals) {
  const GrantCase cases[] = {
      {"interlocking, facing right", 10, 2, kLeftOfSignal, true, true, false},
      {"interlocking, facing left", 10, 1, kRightOfSignal, true, true, false},
      {"interlocking, train on the wrong side", 10, 2, kRightOfSignal, true, false, false},
      {"interlocking, facing left but left of it", 10, 1, kLeftOfSignal, true, false, false},
      {"main line, draw fails", 2, 4, kLeftOfSignal, false, true, false},
      {"main line, no other train at this signal", 10, 4, kLeftOfSignal, true, true, false},
      {"main line, first run", 3, 3, kRightOfSignal, true, true, true},
      {"main line, second run", 16, 4, kLeftOfSignal, true, true, true},
      {"a switch-protecting signal is no grant", 10, 5, kLeftOfSignal, true, false, false},
  };
  for (const GrantCase& c : cases) {
    SCOPED_TRACE(c.what);
    SharedState& st = s();
    SetSignal(c.signal, kSignalSegment, c.code, 3);
    Engine(c.engineAt);
    NextDrawSucceeds(c.drawSucceeds);
    st.signalRequestPending = 0;
    st.sigAspect[36] = st.sigAspect[37] = 2;
    g().ops.passFrom = 0;
    const double start = Now();
    CallDispatcher(g());
    EXPECT_EQ(st.sigAspect[c.signal], c.cleared ? 1 : 3);
    EXPECT_EQ(st.segIndicator[kSignalSegment], c.cleared ? 0 : c.code);
    EXPECT_EQ(st.signalRequestPending, c.cleared ? -1 : 0);
    if (c.cleared) {
      EXPECT_GE(Now() - start, 1.0);
    }
    const int guard = c.signal == 16 ? 37 : 36;
    EXPECT_EQ(st.sigAspect[guard], c.otherTrainRan ? 3 : 2);
    EXPECT_EQ(g().ops.passRoute, 0);
    st.sigAspect[c.signal] = 0;
    st.segIndicator[kSignalSegment] = 0;
  }
}

// Four chances in ten: draws from 0 up to 0.4 let the other train run first, the rest
// clear the signal for the crew at once.
TEST_F(DispatcherTest, TheOtherTrainRunsFirstOnFourDrawsInTen) {
  const struct {
    double draw;
    bool otherTrainRuns;
  } cases[] = {{0.0, true}, {0.299, true}, {0.399, true}, {0.4, false}, {0.5, false}, {0.999, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draw);
    SharedState& st = s();
    SetSignal(3, kSignalSegment, 3, 3);
    Engine(kRightOfSignal);
    NextDraw(c.draw);
    st.signalRequestPending = 0;
    st.sigAspect[36] = st.sigAspect[37] = 2;
    g().ops.passFrom = 0;
    CallDispatcher(g());
    EXPECT_EQ(st.sigAspect[3], 1);
    EXPECT_EQ(st.sigAspect[36], c.otherTrainRuns ? 3 : 2);
    st.sigAspect[3] = 0;
    st.segIndicator[kSignalSegment] = 0;
  }
}

TEST_F(DispatcherTest, TheOtherTrainWaitsWhileItsRouteIsOccupied) {
  struct Case {
    int signal, occupied;
  } cases[] = {{2, 96}, {2, 105}, {17, 319}, {17, 325}, {17, 357}, {17, 358}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.occupied);
    s().segOccupant[c.occupied] = 1;
    SetSignal(c.signal, kSignalSegment, 4, 3);
    Engine(kLeftOfSignal);
    NextDrawSucceeds(true);
    s().signalRequestPending = 0;
    CallDispatcher(g());
    EXPECT_EQ(s().sigAspect[c.signal], 1);  // cleared all the same
    EXPECT_EQ(s().sigAspect[36], 2);
    EXPECT_EQ(s().sigAspect[37], 2);
    s().segOccupant[c.occupied] = 0;
    s().sigAspect[c.signal] = 0;
  }
}

TEST_F(DispatcherTest, APendingRequestOnlyReportsOnTheOrder) {
  SetSignal(10, kSignalSegment, 2, 3);
  Engine(kLeftOfSignal);
  s().signalRequestPending = -1;
  const double start = Now();
  CallDispatcher(g());
  EXPECT_EQ(s().sigAspect[10], 3);
  EXPECT_LT(Now() - start, 1.0);
}

TEST_F(DispatcherTest, WhileTheMainMustBeClearedNoSignalOntoItClears) {
  SharedState& st = s();
  st.clearMainPending = -1;
  st.trainName = "EB-6";
  SetSignal(10, kSignalSegment, 4, 3);
  Engine(kLeftOfSignal);
  std::vector<std::string> seen;
  AcknowledgeNoting(seen);
  CallDispatcher(g());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_THAT(seen[0], HasSubstr("#$  CAN'T LEAVE BLOCK UNTIL MAINLINE CLEARED FOR EB-6. ACK MSG"));
  EXPECT_EQ(st.sigAspect[10], 3);
  EXPECT_EQ(st.signalRequestPending, 0);
  EXPECT_EQ(st.clearMainPending, -1);

  // An interlocking signal clears, and then the crew reports on the main, which the
  // train itself still occupies.
  SetSignal(11, 26, 2, 3);
  Engine(24);
  seen.clear();
  AcknowledgeNoting(seen);
  CallDispatcher(g());
  EXPECT_EQ(st.sigAspect[11], 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_THAT(seen[0], HasSubstr("#$  MAINLINE NOT CLEARED. ACK MSG. CALL DISPATCHER WHEN CLEAR"));
  EXPECT_EQ(st.clearMainPending, -1);
}

struct DistrictCase {
  int code, engineAt, baseBefore, baseAfter;
};

TEST_F(DispatcherTest, DistrictSignalsBringTheNeighbouringPictureIn) {
  const DistrictCase cases[] = {
      {10, kLeftOfSignal, 0, 6},  {10, kLeftOfSignal, 6, 12}, {10, kLeftOfSignal, 12, 12},
      {9, kRightOfSignal, 12, 6}, {9, kRightOfSignal, 6, 0},  {9, kRightOfSignal, 0, 0},
      {10, kRightOfSignal, 0, 0}, {9, kLeftOfSignal, 6, 6},
  };
  for (const DistrictCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.code << " from " << c.baseBefore);
    SetSignal(12, kSignalSegment, c.code, 3);
    Engine(c.engineAt);
    s().pictureBase = static_cast<int16_t>(c.baseBefore);
    for (int signal : {8, 33, 34, 35}) s().sigAspect[signal] = 2;
    CallDispatcher(g());
    EXPECT_EQ(s().pictureBase, c.baseAfter);
    const bool loaded = c.baseAfter != c.baseBefore;
    // The second picture opens 33 and 34; the first opens 8, the third 35.
    const int opened = c.baseAfter == 6 ? 33 : c.baseAfter == 0 ? 8 : 35;
    EXPECT_EQ(s().sigAspect[opened], loaded ? 1 : 2);
    EXPECT_EQ(s().sigAspect[12], 3);  // the boundary signal itself is left alone
    EXPECT_EQ(s().signalRequestPending, 0);
  }
}

TEST_F(DispatcherTest, AGrantedSignalReturnsToStopOnceTheTrainHasLeftIt) {
  struct Case {
    int engineAt;
    bool returned;
  } cases[] = {{29, false}, {30, false}, {31, false}, {32, true}, {27, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engineAt);
    SetSignal(10, kSignalSegment, 2, 3);
    Engine(kLeftOfSignal);
    s().signalRequestPending = 0;
    CallDispatcher(g());
    ASSERT_EQ(s().signalRequestPending, -1);
    Engine(c.engineAt);
    ReturnGrantedSignal(g());
    EXPECT_EQ(s().signalRequestPending, c.returned ? 0 : -1);
    EXPECT_EQ(s().sigAspect[10], c.returned ? 3 : 1);
    EXPECT_EQ(s().segIndicator[kSignalSegment], c.returned ? 2 : 0);
  }
}

TEST_F(DispatcherTest, APendingRequestWithNoKnownSignalIsDropped) {
  // After a scan that found nothing the index is one past the last signal, the state a
  // restored pending request meets.
  Engine(kLeftOfSignal);
  CallDispatcher(g());
  EXPECT_EQ(g().ops.grantedSignal, s().signalCount + 1);
  const auto aspects = s().sigAspect;
  const auto indicators = s().segIndicator;
  s().signalRequestPending = -1;
  ReturnGrantedSignal(g());
  EXPECT_EQ(s().signalRequestPending, 0);
  EXPECT_EQ(s().sigAspect, aspects);
  EXPECT_EQ(s().segIndicator, indicators);
}

TEST_F(DispatcherTest, ClearMainIsDrawnOnTheFirstRequestAndThenEveryFourth) {
  SharedState& st = s();
  st.msgAckMode = -1;
  std::vector<int> drew;
  for (int request = 1; request <= 9; ++request) {
    const double next = PeekRandom();
    OrderClearMain(g());
    if (PeekRandom() != next) drew.push_back(request);
    st.clearMainPending = 0;  // as if each order had been carried out at once
  }
  EXPECT_EQ(drew, (std::vector<int>{1, 5, 9}));

  for (auto stop :
       {+[](SharedState& x) { x.clockOn = 0; }, +[](SharedState& x) { x.clearMainPending = -1; }}) {
    st.clockOn = -1;
    st.clearMainPending = 0;
    stop(st);
    g().ops.clearMainCountdown = 0;
    const double next = PeekRandom();
    EXPECT_FALSE(OrderClearMain(g()));
    EXPECT_EQ(PeekRandom(), next);
    EXPECT_EQ(g().ops.clearMainCountdown, 0);
  }
}

struct OrderCase {
  int hour, minute;
  const char* name;
  const char* panel;
  int dueHour, dueMinute, dueAt;
};

TEST_F(DispatcherTest, OrdersNameTheTrainsInTurnAndShowTheirDueTime) {
  const OrderCase cases[] = {
      {16, 45, "EB-2", " EB-2 DUE AT 05:15  ", 17, 45, 17 * 60 + 15},
      {10, 10, "EB-4", " EB-4 DUE AT 10:40  ", 11, 10, 10 * 60 + 40},
      {11, 50, "EB-6", " EB-6 DUE AT 12:20  ", 12, 50, 12 * 60 + 20},
      {12, 40, "EB-8", " EB-8 DUE AT 01:10  ", 13, 40, 13 * 60 + 10},
  };
  SharedState& st = s();
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> seen;
    EXPECT_TRUE(OrderAt(c.hour, c.minute, seen));
    EXPECT_EQ(st.trainName, c.name);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], c.panel);  // the panel line is drawn just before the wait
    EXPECT_THAT(st.msgText, HasSubstr(kPrompt));
    EXPECT_EQ(st.trainDueHour, c.dueHour);
    EXPECT_EQ(st.trainDueMinute, c.dueMinute);
    EXPECT_EQ(g().ops.otherTrainDueAt, c.dueAt);
    EXPECT_EQ(st.clearMainPending, -1);
    EXPECT_EQ(g().ops.clearMainOrdered, -1);
    EXPECT_EQ(st.delayCount, 1);
    EXPECT_EQ(g().ops.clearMainCountdown, 3);
    g().ops.clearMainOrdered = 0;
  }
  // A failed draw gives no order and no name.
  st.clearMainPending = 0;
  g().ops.clearMainCountdown = 0;
  NextDrawSucceeds(false);
  EXPECT_FALSE(OrderClearMain(g()));
  EXPECT_EQ(g().ops.otherTrainSerial, 8);
  EXPECT_EQ(st.clearMainPending, 0);
}

// The order shows the other train due in half an hour, but the clock holds it late only
// an hour after the order: the crew gets half an hour of grace that the panel does not
// mention, and the first delay (with its 100 points) comes at the hour.
TEST_F(DispatcherTest, TheFirstDelayComesAnHourAfterTheOrderThoughThePanelSaysHalfAnHour) {
  SharedState& st = s();
  st.clockOn = -1;
  std::vector<std::string> seen;
  ASSERT_TRUE(OrderAt(10, 10, seen));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], " " + st.trainName + " DUE AT 10:40  ");
  RunTheClock();
  const int16_t penalty = st.penaltyPoints;
  seen.clear();
  AcknowledgeNoting(seen, 4);  // whatever delay reports come, each is answered
  for (int minute = 11; minute < 70; ++minute) ClockTick(g());  // to 11:09
  EXPECT_EQ(st.penaltyPoints, penalty) << "no delay report in the grace";
  EXPECT_TRUE(seen.empty());
  ClockTick(g());  // 11:10, an hour after the order
  EXPECT_EQ(st.penaltyPoints, penalty + 100);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_THAT(seen[0], HasSubstr(st.trainName + " DELAYED 30 MINS!!"));
}

class ReportClearTest : public DispatcherTest {
 protected:
  ReportClearTest() {
    SharedState& st = s();
    st.clearMainPending = -1;
    st.trainName = "EB-2";
    st.sigAspect[33] = 3;
    st.sigAspect[8] = 2;
    Engine(65);  // on the siding, clear of the main
    RunTheClock();
    g().p.EnableClockEvent();
  }
  void DueAt(int hour, int minute) {
    g().ops.otherTrainDueAt = static_cast<int16_t>(60 * hour + minute);
    s().trainDueHour = static_cast<int16_t>(hour);
    s().trainDueMinute = static_cast<int16_t>(minute + 30);  // as the order leaves it
  }
};

TEST_F(ReportClearTest, AVehicleOnTheMainKeepsTheOrderPending) {
  for (int segment : {kMainFirst, 30, kMainLast}) {
    SCOPED_TRACE(segment);
    Place(1, segment);
    std::vector<std::string> seen;
    AcknowledgeNoting(seen);
    CallDispatcher(g());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_THAT(seen[0],
                HasSubstr("#$  MAINLINE NOT CLEARED. ACK MSG. CALL DISPATCHER WHEN CLEAR"));
    EXPECT_EQ(s().clearMainPending, -1);
    s().segOccupant[segment] = 0;
  }
}

TEST_F(ReportClearTest, AMainLineThatNeverReachesItsEndIsNotClear) {
  s().segRight[30] = -1;
  std::vector<std::string> seen;
  AcknowledgeNoting(seen);
  ReportClear(g());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_THAT(seen[0], HasSubstr("MAINLINE NOT CLEARED"));
}

TEST_F(ReportClearTest, TheCrewWaitsInTheClearUntilTheTrainIsDueAndItPasses) {
  DueAt(10, 5);
  // What the main-line signals show while the train is on its way (ticks run meanwhile).
  std::vector<std::pair<int, int>> duringPassage;
  g().p.RegisterClockEvent([this, &duringPassage] {
    if (g().ops.passFrom == kMainFirst)
      duringPassage.push_back({s().sigAspect[33], s().sigAspect[8]});
    ClockTick(g());
  });
  g().p.EnableClockEvent();
  const double start = Now();
  CallDispatcher(g());
  ASSERT_FALSE(duringPassage.empty());
  for (const auto& aspects : duringPassage) EXPECT_EQ(aspects, std::make_pair(1, 1));
  const SharedState& st = s();
  EXPECT_EQ(st.clearMainPending, 0);
  // The clock runs on while the train passes.
  EXPECT_GE(60 * st.clockHour + st.clockMinute, 10 * 60 + 5);
  EXPECT_LE(60 * st.clockHour + st.clockMinute, 10 * 60 + 7);
  EXPECT_EQ(g().ops.passFrom, kMainFirst);
  EXPECT_EQ(g().ops.passTo, kMainLast);
  // Five game minutes of waiting, then 55 frames of the passage.
  const double passage = 55 * 9 * platform::kRoundSeconds;
  EXPECT_NEAR(Now() - start, 5.0 + passage, 0.3);
  EXPECT_EQ(st.sigAspect[33], 3);  // both back as they were
  EXPECT_EQ(st.sigAspect[8], 2);
}

TEST_F(ReportClearTest, TheWaitEndsWithTheDayAndTheOrderIsDropped) {
  s().clockHour = 17;
  s().clockMinute = 58;
  g().shell.clockHour12 = 5;
  DueAt(18, 20);
  const double start = Now();
  CallDispatcher(g());
  EXPECT_EQ(s().assignmentOver, -1);
  EXPECT_EQ(s().clearMainPending, 0);
  EXPECT_EQ(g().ops.passFrom, 0);  // no train passed
  EXPECT_LT(Now() - start, 3.0);
}

}  // namespace
}  // namespace morvant::testing
