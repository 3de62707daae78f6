// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT.HDR as the launcher reads it: only the first 26,000 bytes count.
#include <gtest/gtest.h>

#include "tests/unit/assets/asset_files.h"

namespace {

TEST(TitleFile, FourPlanesOfTheTitleDecodeWithinTheBuffer) {
  const std::vector<uint8_t> hdr = asset_test::ReadDist("MORVANT.HDR");
  ASSERT_FALSE(hdr.empty()) << "MORVANT.HDR missing";
  ASSERT_LE(hdr.size(), 26000u);
  std::vector<std::vector<uint8_t>> planes;
  size_t at = 0;
  for (int p = 0; p < 4; ++p) {
    auto plane = asset_test::DecodePlane(hdr, at, 26400);
    ASSERT_TRUE(plane) << "plane " << p << " has no end marker or overflows";
    EXPECT_EQ(plane->bytes.size(), 26400u) << "plane " << p;
    planes.push_back(plane->bytes);
    at = plane->end;
  }
  EXPECT_LE(at, 26000u);
  // A real picture, not a blank: several colours, and the screen's dark green around
  // the name in the first band.
  std::vector<int> seen(16, 0);
  for (int y = 0; y < 330; ++y)
    for (int x = 0; x < 640; x += 4) ++seen[asset_test::PlanePixel(planes, 80, x, y)];
  EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](int n) { return n > 0; }), 6);
  EXPECT_EQ(seen[6], 0) << "colour 6 would show as blue on the title screen";
  EXPECT_EQ(asset_test::PlanePixel(planes, 80, 2, 2), 1);
}

}  // namespace
