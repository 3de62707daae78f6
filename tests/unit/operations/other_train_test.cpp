// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/other_train.h"

#include <gtest/gtest.h>

#include <vector>

#include "dispatch_layout.h"
#include "game/operations/view.h"

namespace morvant::testing {
namespace {

// One frame of the run lasts one short pause: speedDelay squared rounds.
constexpr double kFrameSeconds = 9 * platform::kRoundSeconds;

class OtherTrainTest : public DispatchTest {
 protected:
  OtherTrainTest() {
    s().sigAspect[36] = s().sigAspect[37] = 2;
    DrawScene(g());
  }

  // The run from `from` toward `to`, in frames (from the time it took).
  int Run(int route, int from, int to) {
    g().ops.passRoute = static_cast<int16_t>(route);
    g().ops.passFrom = static_cast<int16_t>(from);
    g().ops.passTo = static_cast<int16_t>(to);
    const double start = Now();
    RunOtherTrain(g());
    return static_cast<int>((Now() - start) / kFrameSeconds + 0.5);
  }

  std::vector<uint8_t> Window() {
    std::vector<uint8_t> bytes;
    for (int k = 0; k < 4; ++k)
      for (int line = 0; line < 200; ++line)
        for (int c = 0; c < 80; ++c) bytes.push_back(ScreenByte(g(), k, 168 + line, c));
    return bytes;
  }
};

struct RunCase {
  const char* what;
  int route, from, to;
  int cutAfter;  // a switch lined against the train beyond this segment; 0 none
  int frames;
};

TEST_F(OtherTrainTest, RunsUntilItsEngineReachesTheEndOrTheChainBreaks) {
  const RunCase cases[] = {
      // The engine starts four segments ahead of the rear car and is last drawn one
      // segment short of passTo.
      {"first run", 1, 5, 20, 0, 11},
      {"second run", 2, 30, 45, 0, 11},
      {"passage along the main", 0, kMainFirst, kMainLast, 0, 55},
      {"a switch lined against it", 1, 5, 20, 14, 6},
      {"passTo off its way: to the end of the track", 1, 5, 65, 0, 52},
      {"no room for the engine at the start", 1, 58, 60, 0, 0},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.cutAfter) s().segRight[c.cutAfter] = -1;
    EXPECT_EQ(Run(c.route, c.from, c.to), c.frames);
    EXPECT_EQ(g().ops.passRoute, 0);
    EXPECT_EQ(s().sigAspect[36], c.route == 1 ? 3 : 2);
    EXPECT_EQ(s().sigAspect[37], c.route == 2 ? 3 : 2);
    if (c.cutAfter) s().segRight[c.cutAfter] = static_cast<int16_t>(c.cutAfter + 1);
    s().sigAspect[36] = s().sigAspect[37] = 2;
  }
}

TEST_F(OtherTrainTest, TheTrainIsSeenOnTheWayAndLeavesNothingBehind) {
  const std::vector<uint8_t> scene = Window();
  // The clock ticks during the frames' pauses: each time, look at the window and at the
  // guard signal.
  int ticks = 0, framesWithTrain = 0;
  std::vector<int> guard;
  g().p.RegisterClockEvent([&] {
    ++ticks;
    if (Window() != scene) ++framesWithTrain;
    guard.push_back(s().sigAspect[36]);
  });
  g().p.EnableClockEvent();
  Run(1, kMainFirst, kMainLast);  // about 1.7 seconds: one tick or more
  ASSERT_GT(ticks, 0);
  EXPECT_EQ(framesWithTrain, ticks);
  for (int aspect : guard) EXPECT_EQ(aspect, 1);
  EXPECT_EQ(Window(), scene);
}

}  // namespace
}  // namespace morvant::testing
