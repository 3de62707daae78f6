// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/devices/sprites/sprite_set.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/devices/font.h"

namespace morvant::sprites {
namespace {

struct Placement {
  int first, last, rows, columnOffset, lineOffset, width;
};

// The size and placement of every picture: the track, the signals and the game's
// drawing positions are laid out for these.
const Placement kPlacements[] = {
    {1, 3, 5, 0, 0, 5},        {4, 4, 26, -4, -13, 56},   {5, 6, 46, -4, -23, 57},
    {7, 8, 26, -4, -13, 56},   {9, 9, 10, -1, -5, 13},    {10, 19, 26, -4, -13, 56},
    {20, 39, 48, -4, -23, 59}, {40, 40, 26, -4, -13, 56}, {41, 41, 2, -4, -9, 40},
    {42, 42, 14, -4, -7, 31},  {43, 43, 2, -4, 7, 40},    {44, 44, 14, -4, -7, 31},
    {45, 45, 2, -1, 7, 40},    {46, 46, 14, -1, -7, 31},  {47, 47, 2, -1, -9, 40},
    {48, 48, 14, -1, -7, 31},  {89, 99, 26, 0, 0, 64},
};

TEST(SpriteSet, EveryPictureHasItsSizeAndPlacement) {
  for (const Placement& p : kPlacements)
    for (int n = p.first; n <= p.last; ++n) {
      SCOPED_TRACE("picture " + std::to_string(n));
      const Picture& pic = Get(n);
      EXPECT_EQ(pic.rows, p.rows);
      EXPECT_EQ(pic.columnOffset, p.columnOffset);
      EXPECT_EQ(pic.lineOffset, p.lineOffset);
      EXPECT_EQ(pic.width, p.width);
      EXPECT_EQ(pic.opaque, n >= 89);
    }
}

TEST(SpriteSet, ErasePicturesAndSpareSlotsShareShapes) {
  for (int n = 49; n <= 88; ++n) EXPECT_EQ(&Get(n), &Get(n - 40)) << n;
  for (int n : {7, 8, 40}) EXPECT_EQ(Get(n).colour, Get(11).colour) << n;
  EXPECT_FALSE(Exists(0));
  EXPECT_FALSE(Exists(100));
  EXPECT_THROW(Get(100), std::out_of_range);
}

// Drawing the stored rows through their masks must give exactly the picture's pixels:
// this is what the game puts on the screen.
TEST(SpriteSet, StoredRowsDrawThePicture) {
  for (int n = 1; n <= 99; ++n) {
    if (n >= 49 && n <= 88) continue;
    SCOPED_TRACE("picture " + std::to_string(n));
    const Picture& p = Get(n);
    std::vector<int> drawn(p.rows * p.width, kTransparent);
    size_t at = 0;
    for (int y = 0; y < p.rows; ++y) {
      const StoredRow row = p.opaque ? StoredRow{0, 8, 0xFF, 0xFF} : p.rowTable[y];
      for (int b = 0; b < row.byteCount; ++b, ++at) {
        uint8_t mask = 0xFF;
        if (b == 0)
          mask = row.firstMask;
        else if (b == row.byteCount - 1)
          mask = row.lastMask;
        for (int i = 0; i < 8; ++i) {
          const int x = (row.firstByte + b) * 8 + i;
          if (!(mask & (0x80 >> i))) continue;
          ASSERT_LT(x, p.width) << "a mask reaches past the picture";
          int c = 0;
          for (int plane = 0; plane < 4; ++plane)
            if (p.planes[plane][at] & (0x80 >> i)) c |= 8 >> plane;
          drawn[y * p.width + x] = c;
        }
      }
    }
    EXPECT_EQ(at, p.planes[0].size());
    for (int y = 0; y < p.rows; ++y)
      for (int x = 0; x < p.width; ++x)
        ASSERT_EQ(drawn[y * p.width + x], p.Pixel(x, y)) << "pixel " << x << "," << y;
  }
}

TEST(SpriteSet, StoredFormHeaderAndPanelPlanes) {
  const std::vector<uint8_t> car = StoredForm(11);
  const Picture& p = Get(11);
  auto word = [&](int i) { return static_cast<int16_t>(car[2 * i] | car[2 * i + 1] << 8); };
  EXPECT_EQ(word(0), 6 * 26);
  EXPECT_EQ(word(1), 26);
  EXPECT_EQ(word(2), -4);
  EXPECT_EQ(word(3), -13);
  EXPECT_EQ(car.size(), 8 + 6 * 26 + 4 * p.planes[0].size());
  EXPECT_EQ(StoredForm(90).size(), 4u * 26 * 8);
}

// The player tells the vehicles apart by the mark in their white circle: each top view,
// level or sloped, must carry its own number, "E" or "C", upright at the body's centre.
TEST(SpriteSet, TopViewsCarryTheirMarkInAWhiteCircle) {
  const char marks[] = "E12345678C";
  for (int slope = 0; slope < 3; ++slope)
    for (int v = 0; v < 10; ++v) {
      const int n = 10 + 10 * slope + v;
      SCOPED_TRACE("picture " + std::to_string(n));
      const Picture& p = Get(n);
      const int left = 24, top = slope == 0 ? 8 : 18;
      const uint8_t* glyph = &kFont[1 + (marks[v] - 32) * 10];
      for (int r = 0; r < 10; ++r)
        for (int b = 0; b < 8; ++b) {
          if (glyph[r] & (0x80 >> b)) {
            ASSERT_EQ(p.Pixel(left + b, top + r), 0) << b << "," << r;
          }
        }
      EXPECT_EQ(p.Pixel(left + 3, top - 1), 15);   // the circle above the mark
      EXPECT_EQ(p.Pixel(left + 3, top + 10), 15);  // and below it
    }
}

TEST(SpriteSet, LampsShowTheirAspectAndPanelCellsAreOpaque) {
  const int colours[] = {0, 3, 7, 14};  // clear green, caution yellow, stop red
  for (LampSet set : {LampSet::kShapes, LampSet::kPlain})
    for (int n = 1; n <= kLampCount; ++n) {
      EXPECT_EQ(Get(n, set).Pixel(2, 0), colours[n]) << n;
      EXPECT_EQ(Get(n, set).Pixel(0, 0), kTransparent) << n;  // round, not square
    }
  EXPECT_EQ(Get(1).Pixel(2, 2), 0);  // the ring of clear is dark inside
  EXPECT_EQ(Get(1, LampSet::kPlain).Pixel(2, 2), 3);
  EXPECT_EQ(&Get(11, LampSet::kPlain), &Get(11));  // only the lamps have two looks
  for (int n = 89; n <= 99; ++n)
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_NE(Get(n).Pixel(x, y), kTransparent) << n;
  EXPECT_EQ(Get(89).Pixel(32, 10), 5);  // an empty cell is light blue
}

}  // namespace
}  // namespace morvant::sprites

namespace morvant::sprites {
namespace {

// A complete set of trivial pictures, with `changed` replacing the block of one number.
std::string TinySet(int changedNumber, const std::string& changed) {
  std::string text;
  for (int n = 1; n <= 99; ++n) {
    if (n >= 49 && n <= 88) continue;
    if (n == changedNumber) {
      text += changed;
    } else if (n >= 89) {
      text += "picture " + std::to_string(n) + "\noffset 0 0\nsize 64 26\n";
      for (int y = 0; y < 26; ++y) text += std::string(64, '5') + "\n";
    } else {
      text += "picture " + std::to_string(n) + "\noffset 0 0\nsize 1 1\nF\n";
    }
  }
  return text;
}

std::string ErrorOf(const std::string& text) {
  const std::vector<SpriteText> texts = {{"set.txt", text}};
  try {
    ReadSpriteSet(texts);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(SpriteText, ReadsATinySetAndRefusesFaultyPictures) {
  ASSERT_EQ(ErrorOf(TinySet(0, "")), "");
  const struct {
    int number;
    std::string block, message;
  } cases[] = {
      // 24 pixels: the middle byte may not have a hole, the game would fill it.
      {4, "picture 4\noffset 0 0\nsize 24 1\nFFFFFFFFFFF.FFFFFFFFFFFF\n", "a gap inside row 0"},
      {4, "picture 4\noffset 0 0\nsize 3 1\nFF\n", "row is 2 pixels wide"},
      {4, "picture 4\noffset 0 0\nsize 1 1\nG\n", "not a colour: G"},
      {90, "picture 90\noffset 0 0\nsize 1 1\nF\n", "a panel cell is 64 x 26"},
      {4, "picture 4 copy 3\npicture 4 copy 3\n", "picture 4 given twice"},
      {4, "picture 50\noffset 0 0\nsize 1 1\nF\n", "no picture of its own has number 50"},
      {4, "", "the sprite set lacks picture 4"},
      {4, "picture 4 copy 49\n", "picture 4 copies a missing picture"},
  };
  for (const auto& c : cases)
    EXPECT_THAT(ErrorOf(TinySet(c.number, c.block)), ::testing::HasSubstr(c.message)) << c.block;
}

// The plain lamps stand beside a whole set: read apart from it, and only lamps 1..3.
TEST(SpriteText, PlainLampsAreReadApartAndHoldOnlyTheLamps) {
  const std::string lamp = "offset 0 0\nsize 1 1\n7\n";
  const std::string lamps = "picture 1\n" + lamp + "picture 2\n" + lamp + "picture 3\n" + lamp;
  // The texts are views: the whole set must outlive them.
  const std::string set = TinySet(0, "");
  const std::vector<SpriteText> both = {{"set.txt", set}, {"plain_lamps.txt", lamps}};
  EXPECT_EQ(ReadSpriteSet(both)[2].Pixel(0, 0), 15);
  EXPECT_EQ(ReadPlainLamps(both)[2].Pixel(0, 0), 7);
  const struct {
    std::string text, message;
  } cases[] = {
      {"picture 1\n" + lamp + "picture 2\n" + lamp, "lack lamp 3"},
      {lamps + "picture 4\n" + lamp, "a picture that is not a lamp"},
      {lamps + "picture 5 copy 1\n", "a picture that is not a lamp"},
  };
  for (const auto& c : cases) {
    const std::vector<SpriteText> texts = {{"plain_lamps.txt", c.text}};
    try {
      ReadPlainLamps(texts);
      ADD_FAILURE() << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
    }
  }
}

TEST(SpriteText, EdgeHolesStayInTheMasks) {
  const std::string set = TinySet(4, "picture 4\noffset -2 3\nsize 20 1\n...FFFFFFFFFFFFF0.F.\n");
  const std::vector<SpriteText> texts = {{"set.txt", set}};
  const Picture p = ReadSpriteSet(texts)[4];
  ASSERT_EQ(p.rowTable.size(), 1u);
  EXPECT_EQ(p.rowTable[0].firstByte, 0);
  EXPECT_EQ(p.rowTable[0].byteCount, 3);
  EXPECT_EQ(p.rowTable[0].firstMask, 0x1F);
  EXPECT_EQ(p.rowTable[0].lastMask, 0xA0);  // black is drawn, the hole beside it is not
  EXPECT_EQ(p.planes[kIntensity][2], 0x20);
}

}  // namespace
}  // namespace morvant::sprites
