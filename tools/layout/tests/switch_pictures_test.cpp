// SPDX-License-Identifier: GPL-3.0-or-later
// Switch points that read at a glance: in each position of every switch the lined route
// runs on unbroken and bright through the points, and the other one is broken there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "tools/layout/scene_preview.h"
#include "tools/layout/tests/layout_fixture.h"

namespace morvant::layout {
namespace {

// How far out from the points a switch picture reaches, in pixels.
constexpr int kPictureReach = 30;

int Out(const TrackTables& t, int s, Pixel p) {
  const auto& w = t.sw[s];
  const int dx = p.first - t.seg[w.points].x * 8;
  return t.seg[w.routeA].x > t.seg[w.points].x ? dx : -dx;
}

TEST(SwitchPictures, EachPositionShowsItsRouteWholeAndTheOtherBroken) {
  testing::Compiled c = testing::Compile(testing::ShippedSource());
  ASSERT_TRUE(c.errors.empty()) << testing::Joined(c.errors);
  const TrackTables& t = c.files.tables;
  const Canvas schematic = DrawSchematic(c.src, t);
  ASSERT_GT(t.switchCount, 0);
  for (int s = 1; s <= t.switchCount; ++s) {
    const auto& w = t.sw[s];
    for (bool toA : {true, false}) {
      SCOPED_TRACE("switch " + std::to_string(s) + (toA ? " A" : " B"));
      const int state = toA ? w.stateA : w.stateB;
      Canvas alone(schematic.width, schematic.height, 0);
      PutPicture(alone, state, w.hitX, w.hitY - 12);
      Canvas shown = schematic;
      PutPicture(shown, state, w.hitX, w.hitY - 12);
      const std::vector<Pixel> lined = RoutePixels(t, s, toA), other = RoutePixels(t, s, !toA);
      const std::set<Pixel> onLined(lined.begin(), lined.end());
      // The picture lies on the lined route's track and nowhere else.
      int offTrack = 0;
      for (int y = 0; y < alone.height; ++y)
        for (int x = 0; x < alone.width; ++x)
          offTrack += alone.Get(x, y) != 0 && !onLined.count({x, y});
      EXPECT_EQ(offTrack, 0);
      // The lined route: no pixel missing out to the picture's reach, white across the
      // gap that marks a route not lined.
      for (Pixel p : lined) {
        if (std::abs(Out(t, s, p)) > kPictureReach) continue;
        EXPECT_NE(shown.Get(p.first, p.second), colour::kBackground) << p.first << "," << p.second;
        if (InPointsGap(t, s, p)) {
          EXPECT_EQ(shown.Get(p.first, p.second), 15);
        }
      }
      // The other route: broken for the whole gap, ten pixels along the track.
      std::set<int> broken;
      for (Pixel p : other)
        if (InPointsGap(t, s, p) && !onLined.count(p)) {
          EXPECT_EQ(shown.Get(p.first, p.second), colour::kBackground);
          broken.insert(p.first);
        }
      EXPECT_EQ(static_cast<int>(broken.size()), kPointsGapFar - kPointsGapNear + 1);
    }
  }
}

}  // namespace
}  // namespace morvant::layout
