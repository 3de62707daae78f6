// SPDX-License-Identifier: GPL-3.0-or-later
// The waits of operations and the clock: an acknowledgement holds the game clock, and
// the tick that fell due meanwhile runs once, when the wait is over.
#include "game/operations/operations.h"

#include <gtest/gtest.h>

#include "support/test_host.h"

namespace morvant {
namespace {

class OperationsWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tg.platform.RegisterClockEvent([this] { ++ticks; });
    tg.platform.EnableClockEvent();
  }
  testing::TestGame tg;
  int ticks = 0;
};

TEST_F(OperationsWaitTest, ATimedAcknowledgementHoldsTheClockAndRunsOneTickAfter) {
  Game& g = tg.g();
  g.s.msgAckMode = 3;
  int ticksDuringWait = -1;
  tg.host.AtIdle([&] { ticksDuringWait = ticks; });  // the keyboard flush at the end
  const double start = tg.platform.Now();
  WaitForAck(g);
  EXPECT_GE(tg.platform.Now() - start, 3.0);
  EXPECT_EQ(ticksDuringWait, 0);
  EXPECT_EQ(ticks, 1);  // three seconds of held ticks collapse into one
  EXPECT_EQ(g.ops.cmd, kCmdAcknowledge);
  EXPECT_EQ(tg.platform.clockEvent.state(), platform::ClockEvent::State::Enabled);
}

TEST_F(OperationsWaitTest, OnceTheAssignmentIsOverNothingIsWaitedFor) {
  Game& g = tg.g();
  g.s.msgAckMode = 3;
  g.s.assignmentOver = -1;
  g.ops.cmd = kCmdRight;
  const double start = tg.platform.Now();
  WaitForAck(g);
  EXPECT_LT(tg.platform.Now() - start, 0.1);
  EXPECT_EQ(g.ops.cmd, kCmdRight);
  EXPECT_EQ(tg.platform.clockEvent.state(), platform::ClockEvent::State::Enabled);
}

TEST_F(OperationsWaitTest, WaitSecondsLeavesTheClockEventAlone) {
  Game& g = tg.g();
  const double start = tg.platform.Now();
  WaitSeconds(g, 2);
  EXPECT_GE(tg.platform.Now() - start, 2.0);
  EXPECT_LT(tg.platform.Now() - start, 2.1);
  EXPECT_GE(ticks, 1);  // the event is not touched: ticks run during the wait
}

}  // namespace
}  // namespace morvant
