// SPDX-License-Identifier: GPL-3.0-or-later
// The picture files and the overview bar: sizes, planes, and the same bytes every build.
#include <gtest/gtest.h>

#include "tools/layout/tests/layout_fixture.h"

namespace morvant::layout {
namespace {

using testing::Compile;
using testing::ShippedSource;

TEST(Pictures, PlanesRoundTripAndFilesOverlapByHalf) {
  Canvas c(kSchematicWidth, kSchematicHeight, 0);
  for (int x = 0; x < c.width; ++x) c.Set(x, (x / 7) % 200, x % 16);
  std::string ps1 = PictureFile(c, 1), ps2 = PictureFile(c, 2);
  ASSERT_EQ(ps1.size(), 192000u);
  Canvas back = DecodePictureFile(ps2);
  for (int x = 0; x < 1920; x += 37)
    for (int y = 0; y < 200; y += 13) ASSERT_EQ(back.Get(x, y), c.Get(960 + x, y)) << x << "," << y;
  // Colour 9 = intensity + blue: bit 7 of the first byte in planes 0 and 3 only.
  Canvas one(kSchematicWidth, kSchematicHeight, 0);
  one.Set(0, 0, 9);
  std::string f = PictureFile(one, 1);
  EXPECT_EQ(static_cast<uint8_t>(f[0]), 0x80);
  EXPECT_EQ(static_cast<uint8_t>(f[48000]), 0);
  EXPECT_EQ(static_cast<uint8_t>(f[96000]), 0);
  EXPECT_EQ(static_cast<uint8_t>(f[144000]), 0x80);
}

TEST(Pictures, CompilingTwiceGivesTheSameBytes) {
  testing::Compiled a = Compile(ShippedSource());
  testing::Compiled b = Compile(ShippedSource());
  ASSERT_TRUE(a.errors.empty());
  EXPECT_EQ(WriteTrackFile(a.files.tables), WriteTrackFile(b.files.tables));
  EXPECT_EQ(a.files.pictures, b.files.pictures);
  EXPECT_EQ(a.files.overviewBar, b.files.overviewBar);
  EXPECT_EQ(JoinRecords(a.files.records), JoinRecords(b.files.records));
}

TEST(Pictures, OverviewBarShowsTheMainLineInWhite) {
  testing::Compiled c = Compile(ShippedSource());
  ASSERT_EQ(c.files.overviewBar.size(), size_t(kOverviewWidth) * kOverviewHeight);
  // The main line runs at picture line 108: bar row 1 + (108 - 13) * 10 / 174 = 6.
  int white = 0;
  for (int x = 0; x < kOverviewWidth; ++x)
    white += c.files.overviewBar[6 * kOverviewWidth + x] == 15;
  EXPECT_GT(white, 400);
}

}  // namespace
}  // namespace morvant::layout
