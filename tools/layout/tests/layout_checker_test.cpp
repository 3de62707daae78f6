// SPDX-License-Identifier: GPL-3.0-or-later
// The checker on the shipped railway and on copies of it broken one fact at a time, and
// on compiled tables corrupted the way a hand-edited track file could be.
#include <gtest/gtest.h>

#include "tools/layout/tests/layout_fixture.h"

namespace morvant::layout {
namespace {

using testing::AnyContains;
using testing::CheckText;
using testing::Compile;
using testing::Edited;
using testing::Joined;
using testing::ShippedSource;

TEST(LayoutChecker, ShippedRailwayHasNoFaults) {
  testing::Compiled c = Compile(ShippedSource());
  ASSERT_TRUE(c.errors.empty()) << Joined(c.errors);
  std::vector<std::string> faults;
  CheckAll(c.src, c.files, faults);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
  // The capacities are used well.
  EXPECT_GE(c.files.tables.segmentCount, 590);
  EXPECT_EQ(c.files.tables.signalCount, 37);
  EXPECT_GE(c.files.tables.switchCount, 20);
  EXPECT_GE(c.files.tables.postCount, 6);
}

TEST(LayoutChecker, BrokenRailwaysAreRefusedWithTheFaultNamed) {
  struct Case {
    const char* line;  // the start of the shipped line to replace
    const char* replacement;
    const char* fault;
  };
  const Case cases[] = {
      {"track shop ", "track shop        564-574 454 116 F3L8\nlink 572 999",
       "links to missing segment 999"},
      // Roles left out: the set-up train split off its track, the main cut in two, a
      // district signal with the wrong code, the guard of the first run missing.
      {"track yard-main ", "track yard-main   41-67 4 108 L27\ntrack yard-main2  68-103 58 108 L36",
       "caboose 66, coupler 68 and engine 70 must follow each other"},
      {"link 155 257", "", "right neighbours do not lead from 104 to 317"},
      {"signal 35 ", "signal 35 300 4 3 above", "signal 35 (district boundary) has code 4"},
      {"signal 36 ", "", "signal 36 is missing below signal 37"},
      {"track southern ", "track southern    389-399 280 172 L8U3\nlink 388 389",
       "foreign-road end 389 must end the track to the west"},
      {"signal 8 ", "signal 8 117 9 1 below", "signal 8 shares segment 117"},
      {"switch 1 ", "switch 1 73 72 13\nswitch 1 77 76 26", "switch 1 is defined twice"},
      // Industries: spots too close together, a spot on the main line.
      {"industry 23 ",
       "industry 23 \"CITY OIL\" \"CITY OIL\" spots 417 419 cars 6 box 2572 185 120 13 7",
       "closer than 4 segments to spot"},
      {"industry 32 ",
       "industry 32 \"BRENT COAL\" \"COAL\" spots 361 310 cars 3 5 box 2712 156 160 20 12",
       "spot 310 is not on a spur"},
      // Names that something the game can draw would cover.
      // The station's name back at the end of its platform, under the steel works' spur.
      {"platform 2786 ", "platform 2786 90 150 4 \"BRENTMOOR\"",
       "name \"BRENTMOOR\" at 2942,87 is crossed by switch 14"},
      {"platform 2786 ", "platform 2786 90 150 4 \"BRENTMOOR\"",
       "\"BRENTMOOR\" at 2942,87 is crossed by the track"},
      // Clear of a level car on the points, but not of one tilted onto the siding.
      {"platform 1938 ", "platform 1892 90 160 4 \"CALDER\"",
       "name \"CALDER\" at 2058,87 is crossed by a car on segment 320"},
      // Clear of the track, but not of a car on the main line.
      {"label 232 ", "label 400 95 15 \"X\"", "name \"X\" at 400,95 is crossed by a car on segment"},
      // Clear of a car standing at the bumper, but not of one bumped against it.
      {"label 232 ", "label 304 85 15 \"X\"",
       "name \"X\" at 304,85 is crossed by a bumped car on segment 1"},
      // Foreign names where cars standing on the last segments covered them.
      {"foreign 602 ", "foreign 602 \"EASTERN RY\"",
       "\"EASTERN RY\" at 3760,86 is crossed by a bumped car"},
      {"label 232 ", "label 3736 142 15 \"X\"",
       "name \"X\" at 3736,142 is crossed by a car on segment 573"},
      {"label 232 ", "label 1028 40 15 \"X\"", "name \"X\" at 1028,40 is crossed by a car on segment"},
      {"label 232 ", "label 2800 30 15 \"X\"", "name \"X\" at 2800,30 runs into KELSO STEEL"},
      {"label 232 ", "label 1040 150 15 \"X\"", "name \"X\" at 1040,150 runs into name \"ASHFORD LOOP\""},
      {"label 232 ", "label 1200 60 15 \"X\"", "is crossed by the road MILL RD"},
      {"label 232 ", "label 1430 56 15 \"XX\"", "name \"XX\" at 1430,56 is crossed by the district edge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> faults = CheckText(Edited(c.line, c.replacement));
    EXPECT_TRUE(AnyContains(faults, c.fault)) << Joined(faults);
  }
}

TEST(LayoutChecker, NamesTrackFileFaultsOfSwitchesAndLinks) {
  testing::Compiled c = Compile(ShippedSource());
  ASSERT_TRUE(c.errors.empty());
  struct Case {
    void (*corrupt)(TrackTables&);
    const char* fault;
  };
  const Case cases[] = {
      {[](TrackTables& t) { t.seg[50].right = 52; },
       "segment 50: right neighbour 52 links back to 51"},
      {[](TrackTables& t) { t.seg[60].left = 700; }, "left link to missing segment 700"},
      {[](TrackTables& t) { t.seg[61].right = -1; }, "right link -1 but it is no switch route"},
      // Switch 1 claims its loaded picture lines route B while the links line route A.
      {[](TrackTables& t) { t.sw[1].state = t.sw[1].stateB; }, "switch 1: the points' link is"},
      {[](TrackTables& t) { t.seg[t.sw[4].routeB].left = 105; },
       "is not lined but its link toward the points"},
      {[](TrackTables& t) { t.sw[5].state = 41; }, "neither route's"},
      {[](TrackTables& t) { t.seg[t.sw[2].points].slope = 1; }, "differs from the lined route's"},
      {[](TrackTables& t) { t.sig[4].aspect = 3; }, "switch 4: signal 4 shows 3 at load"},
      {[](TrackTables& t) { t.seg[200].y += 3; }, "lines away"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.fault);
    TrackTables t = c.files.tables;
    k.corrupt(t);
    std::vector<std::string> faults;
    CheckTrackGraph(t, faults);
    EXPECT_TRUE(AnyContains(faults, k.fault)) << Joined(faults);
  }
}

TEST(LayoutChecker, VehiclesLeftStandingMustNotBlockSwitches) {
  testing::Compiled c = Compile(ShippedSource());
  ASSERT_TRUE(c.errors.empty());
  // A caboose track switch whose route reached to within three segments of 560 could
  // never be thrown back once the caboose is home.
  TrackTables t = c.files.tables;
  t.sw[16].routeB = 561;
  std::vector<std::string> faults;
  CheckRoles(t, faults);
  EXPECT_TRUE(AnyContains(faults, "home 560 lies where a vehicle keeps a switch"))
      << Joined(faults);
  // A yard place on the points of a switch.
  t = c.files.tables;
  t.sw[1].points = 9;
  faults.clear();
  CheckRoles(t, faults);
  EXPECT_TRUE(AnyContains(faults, "yard place 9 must be plain level track")) << Joined(faults);
  // The freight house switch moved up to 92: pulling cars out would reach 101.
  t = c.files.tables;
  t.sw[3].points = 92;
  faults.clear();
  CheckRoles(t, faults);
  EXPECT_TRUE(AnyContains(faults, "yard switch 3 at 92 is too close to 101")) << Joined(faults);
}

TEST(LayoutChecker, DistrictSignalsMustSuitThePictureLoads) {
  // Signal 33 moved to the west end of the Calder main: an eastward train stops there
  // with the working pages still before the second picture.
  std::vector<std::string> faults = CheckText(Edited("signal 33 ", "signal 33 257 10 3 above"));
  EXPECT_TRUE(AnyContains(faults, "district: signal 33")) << Joined(faults);
  faults = CheckText(Edited("signal 8 ", "signal 8 124 9 1 below"));
  EXPECT_TRUE(AnyContains(faults, "district: signal 8")) << Joined(faults);
}

TEST(LayoutChecker, PictureSizesAreChecked) {
  testing::Compiled c = Compile(ShippedSource());
  c.files.pictures[1].resize(191999);
  c.files.overviewBar.pop_back();
  std::vector<std::string> faults;
  CheckPictures(c.files, faults);
  EXPECT_TRUE(AnyContains(faults, "picture file 2 has 191999 bytes")) << Joined(faults);
  EXPECT_TRUE(AnyContains(faults, "overview bar has 8319 bytes")) << Joined(faults);
}

}  // namespace
}  // namespace morvant::layout
