// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace platform {
namespace {

struct GraphicsTest : ::testing::Test {
  // The pixels of row y from x0 on, as hexadecimal colour digits.
  std::string Row(int y, int x0, int n) const {
    std::string s;
    for (int x = x0; x < x0 + n; ++x) s += "0123456789ABCDEF"[video.Pixel(x, y)];
    return s;
  }
  int Count(int colour) const {
    int n = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) n += video.Pixel(x, y) == colour;
    return n;
  }
  Video video;
  Graphics g{video};
};

TEST_F(GraphicsTest, LineFollowsTheDashPatternFromBit15) {
  g.Line(0, 0, 19, 0, 7, 0xF0F0);
  EXPECT_EQ(Row(0, 0, 20), "77770000777700007777");
  g.Line(19, 2, 0, 2, 9, 0xC000);  // drawn from its first point, here the right end
  EXPECT_EQ(Row(2, 0, 20), "00990000000000000099");
}

TEST_F(GraphicsTest, LineIsBresenhamAndClipsToTheScreen) {
  g.Line(0, 0, 4, 2, 15);
  EXPECT_EQ(Row(0, 0, 5), "F0000");
  EXPECT_EQ(Row(1, 0, 5), "0FF00");
  EXPECT_EQ(Row(2, 0, 5), "000FF");
  g.Line(-10, 479, 700, 479, 3);
  EXPECT_EQ(Count(3), 640);
}

TEST_F(GraphicsTest, BoxOutlineAndFilledBox) {
  g.Box(10, 10, 13, 12, 5);
  EXPECT_EQ(Row(10, 9, 6), "055550");
  EXPECT_EQ(Row(11, 9, 6), "050050");
  EXPECT_EQ(Row(12, 9, 6), "055550");
  EXPECT_EQ(Count(5), 10);
  g.FilledBox(13, 12, 10, 10, 2);  // corners in any order
  EXPECT_EQ(Count(2), 12);
  EXPECT_EQ(Count(5), 0);
}

// A solid box is filled a byte at a time: every edge within a byte, across bytes, at and
// past the screen's edges must set exactly the pixels a pixel-by-pixel fill sets, over
// what was there before, and leave the rest alone.
TEST_F(GraphicsTest, SolidFilledBoxSetsThePixelsOneAtATimeWould) {
  struct Case {
    int x1, y1, x2, y2, colour;
  };
  const Case cases[] = {{3, 5, 3, 5, 9},      {2, 0, 5, 1, 15},   {7, 2, 8, 2, 6},
                        {0, 0, 7, 0, 1},      {8, 1, 23, 3, 10},  {13, 4, 1, 9, 0},
                        {-20, -5, 17, 2, 12}, {630, 470, 900, 600, 5},
                        {0, 0, 639, 479, 3},  {100, 50, 99, 60, 7}, {5, 5, 6, 5, 0x3C}};
  for (const Case& c : cases) {
    Video expected;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const int before = (x * 7 + y * 3) & 15;
        video.SetPixel(x, y, before);
        const bool inside = x >= std::min(c.x1, c.x2) && x <= std::max(c.x1, c.x2) &&
                            y >= std::min(c.y1, c.y2) && y <= std::max(c.y1, c.y2);
        expected.SetPixel(x, y, inside ? c.colour : before);
      }
    g.FilledBox(c.x1, c.y1, c.x2, c.y2, c.colour);
    for (int p = 0; p < 4; ++p) {
      ASSERT_EQ(video.plane[p], expected.plane[p])
          << "plane " << p << " of the box " << c.x1 << "," << c.y1 << " to " << c.x2 << ","
          << c.y2;
    }
  }
}

TEST_F(GraphicsTest, BoxPatternRunsOnRoundTheCorners) {
  // A 4 x 3 box has 10 outline pixels; with every other pixel set, 5 are drawn.
  g.Box(0, 0, 3, 2, 1, 0xAAAA);
  EXPECT_EQ(Count(1), 5);
  EXPECT_EQ(Row(0, 0, 4), "1010");
}

TEST_F(GraphicsTest, CircleIsSymmetricAndHasItsRadius) {
  g.Circle(100, 100, 5, 4);
  EXPECT_EQ(video.Pixel(105, 100), 4);
  EXPECT_EQ(video.Pixel(95, 100), 4);
  EXPECT_EQ(video.Pixel(100, 95), 4);
  EXPECT_EQ(video.Pixel(100, 105), 4);
  EXPECT_EQ(video.Pixel(100, 100), 0);
  for (int dy = -5; dy <= 5; ++dy)
    for (int dx = -5; dx <= 5; ++dx)
      EXPECT_EQ(video.Pixel(100 + dx, 100 + dy), video.Pixel(100 - dx, 100 + dy));
}

TEST_F(GraphicsTest, FloodFillStopsAtTheBorderColourOnly) {
  g.Box(10, 10, 20, 20, 4);
  g.Line(12, 15, 18, 15, 6);  // another colour inside is filled over
  g.FloodFill(15, 12, 9, 4);
  EXPECT_EQ(Count(9), 9 * 9);
  EXPECT_EQ(Count(4), 40);
  EXPECT_EQ(video.Pixel(9, 9), 0);
  g.FloodFill(15, 15, 9, 4);  // filling again with the same colour ends
  EXPECT_EQ(Count(9), 81);
}

TEST_F(GraphicsTest, SaveRectFormat) {
  // Colours 1 (blue), 2 (green), 4 (red), 8 (intensity) on pixels 0..3 of a 10-wide row.
  for (int x = 0; x < 4; ++x) video.SetPixel(100 + x, 50, 1 << x);
  video.SetPixel(109, 50, 15);
  const auto words = g.SaveRect(100, 50, 109, 50);
  ASSERT_EQ(words.size(), 2u + 4u);  // 4 planes of 2 bytes each
  EXPECT_EQ(Graphics::SaveRectWords(10, 1), 6);
  EXPECT_EQ(words[0], 10);
  EXPECT_EQ(words[1], 1);
  auto byte = [&](int i) {
    return static_cast<uint16_t>(words[2 + i / 2]) >> (8 * (i % 2)) & 0xFF;
  };
  EXPECT_EQ(byte(0), 0x80);  // blue row: pixel 0, leftmost in the high bit
  EXPECT_EQ(byte(1), 0x40);  // pixel 9 is the second byte's bit 6
  EXPECT_EQ(byte(2), 0x40);  // green
  EXPECT_EQ(byte(3), 0x40);
  EXPECT_EQ(byte(4), 0x20);  // red
  EXPECT_EQ(byte(6), 0x10);  // intensity
  EXPECT_EQ(byte(7), 0x40);
}

TEST_F(GraphicsTest, PutRectModes) {
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 3; ++y) video.SetPixel(x, y, (x + y) & 15);
  const auto saved = g.SaveRect(0, 0, 11, 2);
  g.PutRect(200, 100, saved, PutMode::Overwrite);
  EXPECT_EQ(Row(101, 200, 12), Row(1, 0, 12));
  g.PutRect(300, 100, saved, PutMode::Inverted);
  EXPECT_EQ(Row(100, 300, 4), "FEDC");
  // Exclusive-or twice leaves the screen as it was.
  g.FilledBox(400, 100, 411, 102, 6);
  g.PutRect(400, 100, saved, PutMode::Xor);
  EXPECT_EQ(Row(100, 400, 4), "6745");
  g.PutRect(400, 100, saved, PutMode::Xor);
  EXPECT_EQ(Row(100, 400, 12), std::string(12, '6'));
}

TEST_F(GraphicsTest, PutRectDropsWhatIsOffScreenOrMissing) {
  g.FilledBox(0, 0, 7, 3, 12);
  auto saved = g.SaveRect(0, 0, 7, 3);  // 4 rows of 4 bytes: 2 words a row
  g.PutRect(636, 478, saved, PutMode::Overwrite);
  EXPECT_EQ(Count(12), 32 + 4 * 2);
  video = Video{};
  saved.resize(2 + 3);  // a row and a half: only the whole row is put
  g.PutRect(10, 10, saved, PutMode::Overwrite);
  EXPECT_EQ(Count(12), 8);
  g.PutRect(10, 20, saved.data(), 1, PutMode::Overwrite);  // no header: nothing
  saved[0] = -5;
  g.PutRect(10, 30, saved, PutMode::Overwrite);
  EXPECT_EQ(Count(12), 8);
}

TEST_F(GraphicsTest, DrawCharPaintsTheWholeCellInTheGrid) {
  g.FilledBox(0, 0, 639, 479, 3);
  g.DrawChar(2, 3, 'A', 15, 1);
  const uint8_t* glyph = Glyph8x16('A');
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 8; ++c) {
      const int expected = (glyph[r] >> (7 - c)) & 1 ? 15 : 1;
      ASSERT_EQ(video.Pixel(16 + c, 16 + r), expected) << r << "," << c;
    }
  }
  EXPECT_EQ(video.Pixel(15, 16), 3);
  EXPECT_EQ(video.Pixel(24, 16), 3);
  g.DrawChar(31, 1, 'A', 15, 1);  // outside the grid: nothing
  g.DrawChar(1, 81, 'A', 15, 1);
  EXPECT_EQ(Count(3), 640 * 480 - 128);
}

TEST(Font8x16, HasCodePage437Shapes) {
  // The double-line corner: its right half and lower half are drawn, the rest is empty.
  const uint8_t* corner = Glyph8x16(0xC9);
  EXPECT_EQ(corner[0], 0x00);
  EXPECT_NE(corner[15], 0x00);
  EXPECT_EQ(Glyph8x16(0xDB)[0], 0xFF);  // full block
  EXPECT_EQ(Glyph8x16(' ')[8], 0x00);
  int inkOfA = 0;
  for (int r = 0; r < 16; ++r) inkOfA += __builtin_popcount(Glyph8x16('A')[r]);
  EXPECT_GT(inkOfA, 10);
}

}  // namespace
}  // namespace platform
