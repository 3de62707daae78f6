// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/devices/palette.h"

#include <gtest/gtest.h>

#include "support/test_host.h"

namespace morvant {
namespace {

// Entry 16 * page + colour holds that colour on that page, each page taking 4 off each component.
// On page 3 light blue has lost 12: 35 becomes 23 and 63 becomes 51.
TEST(PaletteTable, PagesDarkenByFourStepsAndNeverBelowBlack) {
  const auto& t = PaletteTable();
  EXPECT_EQ(t[5], (platform::Rgb6{35, 35, 63}));        // light blue at full brightness
  EXPECT_EQ(t[16 * 3 + 5], (platform::Rgb6{23, 23, 51}));
  EXPECT_EQ(t[16 * 8 + 1], (platform::Rgb6{0, 0, 0}));  // dark green is gone by page 8
  for (int c = 0; c < 16; ++c) {
    const platform::Rgb6& e = t[16 * 15 + c];
    // By page 15 the loss is 60, so even a full 63 is down to 3.
    EXPECT_LE(std::max({e.r, e.g, e.b}), 3) << c;
  }
}

TEST(PaletteRequest, LoadsWithPagingAndLeavesThePage) {
  testing::TestGame tg;
  tg.platform.SelectColourPage(0);
  PaletteRequest(tg.g(), 0);
  EXPECT_TRUE(tg.platform.video.colourPaging);
  EXPECT_EQ(tg.platform.video.page, 0);
  // Entry 46 is colour 14 on page 2: 63 less 8 is 55, and the zero components stay at zero.
  EXPECT_EQ(tg.platform.video.dac[16 * 2 + 14], (platform::Rgb6{55, 0, 0}));
  // Colour 6 shows the game's orange, not the standard mapping's brown entry.
  EXPECT_EQ(tg.platform.video.Rgba(6), 0xFFFF8A00u);
}

TEST(PaletteRequest, FadesEndOnTheirLastPageAndTakeAboutHalfASecond) {
  testing::TestGame tg;
  PaletteRequest(tg.g(), 0);
  const double start = tg.platform.Now();
  PaletteRequest(tg.g(), 2);
  EXPECT_EQ(tg.platform.video.page, 15);
  const double fade = tg.platform.Now() - start;
  // The fade passes through the 15 steps between page 0 and page 15, timed on the platform's own
  // clock.
  EXPECT_NEAR(fade, 15 * platform::kFadeStepSeconds, 1e-6);
  EXPECT_GT(fade, 0.3);
  EXPECT_LT(fade, 0.8);
  PaletteRequest(tg.g(), 1);
  EXPECT_EQ(tg.platform.video.page, 0);
}

TEST(PaletteRequest, OnlyTheLowEightBitsCount) {
  testing::TestGame tg;
  // The low byte of 0x0103 is 3 and that of 0x0204 is 4, so the bits above must not change which
  // request runs.
  PaletteRequest(tg.g(), 0x0103);
  EXPECT_EQ(tg.platform.video.page, 15);
  PaletteRequest(tg.g(), 0x0204);
  EXPECT_EQ(tg.platform.video.page, 0);
  PaletteRequest(tg.g(), 9);
  EXPECT_EQ(tg.platform.video.page, 0);
}

}  // namespace
}  // namespace morvant
