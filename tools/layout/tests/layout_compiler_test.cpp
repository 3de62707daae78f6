// SPDX-License-Identifier: GPL-3.0-or-later
// The compiler: geometry and switch records derived from a small source, and the
// refusals of a faulty source, each naming its fault.
#include <gtest/gtest.h>

#include "tools/layout/tests/layout_fixture.h"

namespace morvant::layout {
namespace {

using testing::AnyContains;
using testing::Joined;

// A main line with a siding above it: points facing left at 12, facing right at 26.
const char* kLoop = R"(
track main 1-21 20 108 L21
track loop 22-34 26 100 U3L7F3
switch 1 3 4 22
switch 2 17 16 34 home b
signal 1 11 4 3 below
signal 2 27 3 1 above
post 1 7 right
)";

TEST(LayoutCompiler, LaysOutSegmentsAndDerivesSwitchRecords) {
  std::vector<std::string> errors;
  LayoutSource src = ParseLayoutSource(kLoop, "loop", errors);
  TrackTables t = BuildTables(src, errors);
  ASSERT_TRUE(errors.empty()) << Joined(errors);
  EXPECT_EQ(t.segmentCount, 34);
  // Diagonals climb 8 lines per segment; the level end of a climb takes the last rise.
  EXPECT_EQ(t.seg[22].y - 12, 100);
  EXPECT_EQ(t.seg[25].y - 12, 76);
  EXPECT_EQ(t.seg[25].slope, 0);
  EXPECT_EQ(t.seg[23].slope, 1);
  EXPECT_EQ(t.seg[34].slope, 2);
  EXPECT_EQ(t.seg[34].x, 50);

  struct Case {
    int sw, state, stateA, stateB, slopeA, slopeB, hitX, hitY;
  };
  // Switch 1: routes to the right, branch up; switch 2: routes to the left, branch up,
  // loaded lined for the loop.
  for (Case c :
       {Case{1, 43, 43, 42, 0, 1, 24 + 4, 120 - 8}, Case{2, 48, 45, 48, 0, 2, 52 - 3, 120 - 8}}) {
    const auto& s = t.sw[c.sw];
    SCOPED_TRACE(c.sw);
    EXPECT_EQ(s.state, c.state);
    EXPECT_EQ(s.stateA, c.stateA);
    EXPECT_EQ(s.stateB, c.stateB);
    EXPECT_EQ(s.slopeA, c.slopeA);
    EXPECT_EQ(s.slopeB, c.slopeB);
    EXPECT_EQ(s.hitX, c.hitX);
    EXPECT_EQ(s.hitY, c.hitY);
  }
  // Home positions give the links: 3 lines the main, the loop's first segment is cut;
  // 17 lines the loop, the main's segment 16 is cut toward it.
  EXPECT_EQ(t.seg[3].right, 4);
  EXPECT_EQ(t.seg[22].left, -1);
  EXPECT_EQ(t.seg[17].left, 34);
  EXPECT_EQ(t.seg[34].right, 17);
  EXPECT_EQ(t.seg[16].right, -1);
  EXPECT_EQ(t.seg[17].slope, 2);  // the points lean with the lined route

  // Lamps beside the track, post target on its sign.
  EXPECT_EQ(t.sig[1].x, t.seg[11].x * 8 + 2);
  EXPECT_EQ(t.sig[1].y, 108 + kLampBelow);
  EXPECT_EQ(t.sig[2].y, 76 + kLampAbove);
  EXPECT_EQ(t.post[1].y - 12, 108 + kPostBelow);

  std::vector<std::string> faults;
  CheckTrackGraph(t, faults);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST(LayoutCompiler, RefusesFaultySourcesNamingTheFault) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"track a 1-3 10 100 L3\nlink 3 9\n", "links to missing segment 9"},
      {"track a 1-3 10 100 L2\n", "has 3 segments but 2 steps"},
      {"track a 1-3 10 100 L3\ntrack b 3-4 20 100 L2\n", "segment 3 is laid twice"},
      {"track a 1-3 10 100 LX3\n", "bad steps"},
      {"tracks a 1-3 10 100 L3\n", "unknown statement 'tracks'"},
      {"track a 2-3 10 100 L2\n", "segment 1 is missing below segment 3"},
      // A link that contradicts the switch's home route.
      {"track m 1-5 10 108 L5\ntrack s 6-7 14 100 U2\nswitch 1 2 3 6\nlink 2 6\n",
       "segment 2 right link is 3 by"},
      {"track m 1-5 10 108 L5\ntrack s 6-7 14 108 L2\nswitch 1 2 3 6\n",
       "one route must run straight on and one diverge"},
      {"track m 1-5 10 108 L5\nswitch 1 3 2 4\n",
       "both routes must leave the points on the same side"},
      {"track m 1-5 10 108 L5\nsignal 1 9 4 3 below\n", "signal 1 governs missing segment 9"},
      {"track m 1-5 10 108 L5\nsignal 1 3 4 3 beside\n", "signal side must be above or below"},
      {"track m 1-5 10 230 L5\n", "lies outside the picture"},
      {"track m 1-5 10 108 L5\nforeign 5 \"X RY\" below\n", "foreign name side must be 'above'"},
      {"platform 10 90 40 4 \"X\" at 60 88\n", "platform name place must be 'name X Y'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> errors;
    LayoutSource src = ParseLayoutSource(c.text, "bad", errors);
    if (errors.empty()) BuildTables(src, errors);
    EXPECT_TRUE(AnyContains(errors, c.message)) << Joined(errors);
  }
}

TEST(LayoutCompiler, CursorFitsThePreambleAndIsWhite) {
  auto cursor = CursorImage();
  int width = cursor[0], height = cursor[1], rowBytes = (width + 7) / 8;
  ASSERT_GT(width, 0);
  ASSERT_LE(2 + rowBytes * 4 * height / 2, 128);
  // Each row holds four equal plane rows: colour 15 wherever the bracket is drawn.
  auto byteAt = [&](int i) {
    return (static_cast<uint16_t>(cursor[2 + i / 2]) >> (8 * (i % 2))) & 0xFF;
  };
  for (int r = 0; r < height; ++r)
    for (int p = 1; p < 4; ++p)
      for (int b = 0; b < rowBytes; ++b)
        EXPECT_EQ(byteAt((r * 4 + p) * rowBytes + b), byteAt(r * 4 * rowBytes + b));
  EXPECT_NE(byteAt(0), 0);  // the top-left corner is drawn
}

}  // namespace
}  // namespace morvant::layout
