// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/devices/font.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace morvant {
namespace {

TEST(Font, HeightAndGlyphPlacement) {
  ASSERT_EQ(kFont[0], 10);
  // "A" starts 33 glyphs in; its top row is the narrow apex, its bottom the wide feet.
  const uint8_t* a = &kFont[1 + ('A' - 32) * 10];
  EXPECT_EQ(a[0], 0x3C);
  EXPECT_EQ(a[9], 0xE7);
  // The last glyph, the down arrow, ends exactly at the end of the block.
  EXPECT_EQ(kFont[kFontBytes - 1], 0x18);
}

// Pixels in which two glyphs differ, of the 80 in a cell.
int Difference(char a, char b) {
  int n = 0;
  for (int r = 0; r < 10; ++r)
    n += std::popcount(
        static_cast<unsigned>(kFont[1 + (a - 32) * 10 + r] ^ kFont[1 + (b - 32) * 10 + r]));
  return n;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// How far apart two characters must be for the player never to take one for the other:
// the score figures are read at a glance, and M and H once made "HORVANT" of the name.
int Needed(char a, char b) {
  const std::string pair = a < b ? std::string{a, b} : std::string{b, a};
  if (pair == "0O") return 2;
  if (pair == "HM") return 8;
  return IsDigit(a) && IsDigit(b) ? 6 : 4;
}

TEST(Font, EveryPairOfLettersAndDigitsIsTellableApart) {
  std::string chars;
  for (char c = 'A'; c <= 'Z'; ++c) chars += c;
  for (char c = '0'; c <= '9'; ++c) chars += c;
  std::vector<std::string> tooClose;
  for (size_t i = 0; i < chars.size(); ++i)
    for (size_t j = i + 1; j < chars.size(); ++j) {
      const int d = Difference(chars[i], chars[j]);
      if (d < Needed(chars[i], chars[j]))
        tooClose.push_back(std::string{chars[i], chars[j]} + " " + std::to_string(d));
    }
  EXPECT_TRUE(tooClose.empty()) << ::testing::PrintToString(tooClose);
}

// Rows of a glyph whose pixels differ from another glyph's, top row 0.
std::vector<int> RowsDiffering(char a, char b) {
  std::vector<int> rows;
  for (int r = 0; r < 10; ++r)
    if (kFont[1 + (a - 32) * 10 + r] != kFont[1 + (b - 32) * 10 + r]) rows.push_back(r);
  return rows;
}

TEST(Font, MAndHDifferInTheVAndTheBar) {
  // The feet are the same; the difference is above them, where M has its V (from the
  // open shoulders down to its point) and H its bar.
  for (int r : RowsDiffering('M', 'H')) EXPECT_LE(r, 7);
  const uint8_t* h = &kFont[1 + ('H' - 32) * 10];
  const uint8_t* m = &kFont[1 + ('M' - 32) * 10];
  EXPECT_EQ(h[4], 0x7E);         // H's bar spans the cell between its stems
  EXPECT_EQ(m[4] & 0x3C, 0x18);  // on that row M has only the V's point inside them
  EXPECT_EQ(m[0] & 0x3C, 0);     // and its shoulders open above it
}

}  // namespace
}  // namespace morvant
