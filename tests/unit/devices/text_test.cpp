// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/devices/text.h"

#include <gtest/gtest.h>

#include "game/devices/font.h"
#include "support/test_host.h"

namespace morvant {
namespace {

// True when the cell at (column, row) shows `code` in fg on bg, every pixel of it, with
// each glyph row repeated `scale` times.
bool CellShows(const platform::Video& v, int column, int row, char code, int fg, int bg,
               int scale = 1) {
  const uint8_t* glyph = &kFont[1 + (code - 32) * 10];
  for (int r = 0; r < 10 * scale; ++r) {
    for (int b = 0; b < 8; ++b) {
      const bool on = glyph[r / scale] & (0x80 >> b);
      if (v.Pixel(8 * (column - 1) + b, row + r) != (on ? fg : bg)) return false;
    }
  }
  return true;
}

class DrawTextTest : public ::testing::Test {
 protected:
  void SetUp() override { tg.platform.graphics.FilledBox(0, 0, 639, 479, 5); }
  testing::TestGame tg;
  platform::Video& v = tg.platform.video;
};

TEST_F(DrawTextTest, PaintsEveryPixelOfEachCellAndNothingElse) {
  DrawText(tg.g(), std::string("AB") + '\0' + "C", 3, 100, 14, 1, 0);
  EXPECT_TRUE(CellShows(v, 3, 100, 'A', 14, 1));
  EXPECT_TRUE(CellShows(v, 4, 100, 'B', 14, 1));
  // Stops at the character 0, and leaves the pixels around the text alone.
  EXPECT_EQ(v.Pixel(8 * 4, 100), 5);
  EXPECT_EQ(v.Pixel(15, 100), 5);
  EXPECT_EQ(v.Pixel(16, 99), 5);
  EXPECT_EQ(v.Pixel(16, 110), 5);
}

// Every cell of the new text is painted, but only those: the tail of a longer text drawn
// there before stays standing (callers pad with blanks).
TEST_F(DrawTextTest, AShorterTextLeavesTheTailOfTheLongerOneStanding) {
  DrawText(tg.g(), "LONGER", 10, 200, 15, 1, 0);
  DrawText(tg.g(), "AB", 10, 200, 15, 1, 0);
  EXPECT_TRUE(CellShows(v, 10, 200, 'A', 15, 1));
  EXPECT_TRUE(CellShows(v, 11, 200, 'B', 15, 1));
  for (int k = 2; k < 6; ++k) EXPECT_TRUE(CellShows(v, 10 + k, 200, "LONGER"[k], 15, 1)) << k;
}

TEST_F(DrawTextTest, SkipsCodesOutsideTheFontWithoutAGap) {
  DrawText(tg.g(), "AbB\x7f\x1f!", 1, 0, 0, 7, 0);
  EXPECT_TRUE(CellShows(v, 1, 0, 'A', 0, 7));
  EXPECT_TRUE(CellShows(v, 2, 0, 'B', 0, 7));
  EXPECT_TRUE(CellShows(v, 3, 0, '!', 0, 7));
  EXPECT_EQ(v.Pixel(8 * 3, 0), 5);
}

TEST_F(DrawTextTest, DoubleHeightRepeatsEveryRowOnTwentyLines) {
  DrawText(tg.g(), "#$", 1, 455, 15, 1, 1);
  EXPECT_TRUE(CellShows(v, 1, 455, '#', 15, 1, 2));
  EXPECT_TRUE(CellShows(v, 2, 455, '$', 15, 1, 2));
  EXPECT_EQ(v.Pixel(0, 475), 5);
}

TEST_F(DrawTextTest, EmptyTextDrawsNothing) {
  DrawText(tg.g(), std::string(1, '\0'), 1, 0, 0, 7, 0);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(v.Pixel(x, 0), 5);
}

TEST_F(DrawTextTest, CellsRunningOffTheEndOfDisplayMemoryAreCut) {
  // Row 818 leaves room for two of the twenty lines of a double-height cell.
  DrawText(tg.g(), "W", 1, 818, 15, 1, 1);
  EXPECT_EQ(v.plane[1][80 * 818], 0xE7);
  EXPECT_EQ(v.plane[1][80 * 819], 0xE7);
  // Nothing spilled into the start of the next plane (the screen there is colour 5).
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(v.plane[2][i], 0xFF) << i;
}

}  // namespace
}  // namespace morvant
