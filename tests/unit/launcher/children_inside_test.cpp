// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/chain/children_inside.h"

#include <gtest/gtest.h>

#include "support/test_host.h"

namespace morvant {
namespace {

// A child run inside shares the launcher's Platform; what its own process would have
// taken with it must not outlive it: the next title would show the game's pointer, and a
// clock tick of a game that has ended could run.
TEST(ChildrenInside, AChildLeavesNoPointerClockEventOrStateReportBehind) {
  testing::TestHost host;
  platform::Platform p(host);
  ASSERT_EQ(p.MouseReset(), -1);
  p.MouseShow();
  bool ticked = false;
  p.RegisterClockEvent([&ticked] { ticked = true; });
  p.EnableClockEvent();
  p.SetStateReporter([] { return std::string("{\"child\":1}"); });
  ASSERT_TRUE(p.mouse().Visible());

  chain::EndOfChild(p);
  EXPECT_FALSE(p.mouse().Visible());
  EXPECT_EQ(p.ReportState(), "{}");
  p.PauseSeconds(3);
  EXPECT_FALSE(ticked);
  // The launcher's own pointer, had it shown one, would come back with one show.
  p.MouseShow();
  EXPECT_TRUE(p.mouse().Visible());
}

}  // namespace
}  // namespace morvant
