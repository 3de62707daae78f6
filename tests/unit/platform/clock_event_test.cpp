// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/timer.h"

namespace platform {
namespace {

using State = ClockEvent::State;

// Drives a ClockEvent with times passed in by hand, so no test waits for a real clock. The fixture
// registers a counting handler at time 0; the tests then change the event's state and call
// Checkpoint with later times, where due ticks run, are held or are dropped. The last two tests
// check Random and AddDays.
struct ClockEventTest : ::testing::Test {
  void SetUp() override {
    clock.Register([this] { ++ticks; }, 0);
  }
  ClockEvent clock;
  int ticks = 0;
};

TEST_F(ClockEventTest, EnabledTicksOncePerSecondAtCheckpoints) {
  clock.Enable(0);
  clock.Checkpoint(0.99);
  EXPECT_EQ(ticks, 0);
  clock.Checkpoint(1.0);
  clock.Checkpoint(1.5);
  EXPECT_EQ(ticks, 1);
  clock.Checkpoint(2.01);
  EXPECT_EQ(ticks, 2);
}

TEST_F(ClockEventTest, RegistrationLeavesTheEventOff) {
  EXPECT_EQ(clock.state(), State::Off);
  clock.Checkpoint(5);
  EXPECT_EQ(ticks, 0);
}

TEST_F(ClockEventTest, SeveralDueTicksCollapseIntoOne) {
  clock.Enable(0);
  clock.Checkpoint(4.5);  // four seconds passed without a checkpoint
  EXPECT_EQ(ticks, 1);
  clock.Checkpoint(4.9);
  EXPECT_EQ(ticks, 1);
  clock.Checkpoint(5.0);  // the rhythm stays on whole seconds from registration
  EXPECT_EQ(ticks, 2);
}

TEST_F(ClockEventTest, SuspendedHoldsOneTickUntilEnabled) {
  clock.Enable(0);
  clock.Suspend();
  clock.Checkpoint(1.2);
  clock.Checkpoint(2.2);
  clock.Checkpoint(3.2);
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(clock.held());
  clock.Enable(3.3);  // enabling is a checkpoint: the held tick runs at once, once
  EXPECT_EQ(ticks, 1);
  clock.Checkpoint(3.9);
  EXPECT_EQ(ticks, 1);
}

TEST_F(ClockEventTest, OffDropsTicksAndAHeldOne) {
  clock.Enable(0);
  clock.Suspend();
  clock.Checkpoint(1.1);
  ASSERT_TRUE(clock.held());
  clock.Disable();
  clock.Checkpoint(2.1);
  // Enabling runs a held tick at once, so a count still at 0 after this shows that Disable dropped
  // the one held at 1.1.
  clock.Enable(2.5);
  EXPECT_EQ(ticks, 0);
  clock.Checkpoint(3.0);
  EXPECT_EQ(ticks, 1);
}

TEST(ClockEvent, HandlerNeverReentersAndRunsOnceMoreForTicksDueMeanwhile) {
  ClockEvent clock;
  double now = 0;
  int depth = 0, maxDepth = 0, ticks = 0;
  std::vector<State> seenInside;
  clock.Register(
      [&] {
        ++ticks;
        // A nested call would raise depth to 2 before the first one had lowered it, and maxDepth
        // would keep that.
        maxDepth = std::max(maxDepth, ++depth);
        seenInside.push_back(clock.state());
        // Only the first run waits: 50 steps of 0.1 move the time from 1.0 to about 6.0. Waiting
        // again in the second run would make yet more ticks due.
        if (ticks == 1) {
          // A long acknowledgement wait: checkpoints keep coming while seconds pass.
          for (int i = 0; i < 50; ++i) clock.Checkpoint(now += 0.1);
        }
        --depth;
      },
      0);
  clock.Enable(0);
  clock.Checkpoint(now = 1.0);
  EXPECT_EQ(maxDepth, 1);
  EXPECT_EQ(ticks, 2);  // the first, then the one held tick for the five seconds waited
  EXPECT_EQ(seenInside[0], State::Suspended);
  EXPECT_EQ(clock.state(), State::Enabled);
}

TEST(ClockEvent, HandlerThatDisablesTheEventIsNotRunAgain) {
  ClockEvent clock;
  int ticks = 0;
  clock.Register(
      [&] {
        ++ticks;
        clock.Checkpoint(3.5);  // a tick falls due while it runs
        clock.Disable();
      },
      0);
  clock.Enable(0);
  clock.Checkpoint(1.0);
  EXPECT_EQ(ticks, 1);
  // The end of the run must not put Enabled back over the handler's own Disable.
  EXPECT_EQ(clock.state(), State::Off);
}

TEST(ClockEvent, AnExceptionFromTheHandlerLeavesTheEventUsable) {
  ClockEvent clock;
  int ticks = 0;
  clock.Register(
      [&] {
        if (++ticks == 1) throw 1;
      },
      0);
  clock.Enable(0);
  EXPECT_THROW(clock.Checkpoint(1.0), int);
  // Were the event left suspended by the throw, this tick would be held and the count would stay
  // at 1.
  clock.Checkpoint(2.0);
  EXPECT_EQ(ticks, 2);
}

TEST(Random, SameSeedSameNumbersPinnedAcrossCompilers) {
  Random a, b;
  a.Seed(28800.5);
  b.Seed(28800.5);
  // Computed independently from the splitmix64 definition.
  EXPECT_DOUBLE_EQ(a.Next(), 0.059249220132911895);
  EXPECT_DOUBLE_EQ(a.Next(), 0.9398657088853858);
  EXPECT_DOUBLE_EQ(a.Next(), 0.6342930373071151);
  // By now a has drawn three numbers, so b still giving the first shows that the two share no
  // state.
  EXPECT_EQ(b.Next(), 0.059249220132911895);  // a second generator with the same seed
  Random c;
  c.Seed(28800.51);
  EXPECT_NE(c.Next(), 0.059249220132911895);
  for (int i = 0; i < 1000; ++i) {
    const double v = c.Next();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
  }
}

TEST(Date, AddDaysCrossesMonthsYearsAndLeapDays) {
  // The parentheses around the expected Date keep the preprocessor from splitting its braces into
  // several macro arguments at the commas.
  EXPECT_EQ(AddDays(Date{2027, 3, 15}, 1), (Date{2027, 3, 16}));
  EXPECT_EQ(AddDays(Date{2027, 12, 31}, 1), (Date{2028, 1, 1}));
  EXPECT_EQ(AddDays(Date{2028, 2, 28}, 1), (Date{2028, 2, 29}));
  EXPECT_EQ(AddDays(Date{2027, 2, 28}, 1), (Date{2027, 3, 1}));
}

}  // namespace
}  // namespace platform
