// SPDX-License-Identifier: GPL-3.0-or-later
// The selection cursor: a blink a player can see, lit in black or white only, and the
// screen under it put back exactly, whatever it crosses.
#include "game/operations/selection_cursor.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/test_host.h"

namespace morvant {
namespace {

constexpr int kWidth = 13, kHeight = 15;

// A frame of corner brackets in the track file's image layout (width, height, then per
// row four identical plane rows of two bytes), as the layout compiler makes it.
bool OnBracket(int r, int c) {
  const bool edgeRow = r == 0 || r == kHeight - 1, edgeCol = c == 0 || c == kWidth - 1;
  return (edgeRow && (c < 4 || c >= kWidth - 4)) || (edgeCol && (r < 4 || r >= kHeight - 4));
}

std::array<int16_t, kCursorWords> BracketImage() {
  std::vector<uint8_t> bytes;
  for (int r = 0; r < kHeight; ++r) {
    uint8_t row[2] = {0, 0};
    for (int c = 0; c < kWidth; ++c)
      if (OnBracket(r, c)) row[c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
    for (int p = 0; p < 4; ++p) bytes.insert(bytes.end(), row, row + 2);
  }
  std::array<int16_t, kCursorWords> image{};
  image[0] = kWidth;
  image[1] = kHeight;
  for (size_t i = 0; i < bytes.size(); i += 2)
    image[2 + i / 2] = static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8);
  return image;
}

class SelectionCursorTest : public ::testing::Test {
 protected:
  SelectionCursorTest() {
    g().s.cursorImage = BracketImage();
    g().ops.cursorX = 200;
    g().ops.cursorY = 260;
    // Every colour under the cursor, as track, cars and ground give it.
    for (int y = 0; y < platform::kScreenHeight; ++y)
      for (int x = 0; x < platform::kScreenWidth; ++x)
        tg.platform.video.SetPixel(x, y, (x / 2 + y * 3) % 16);
  }
  Game& g() { return tg.g(); }
  std::vector<int> Screen() {
    std::vector<int> pixels;
    for (int y = 0; y < platform::kScreenHeight; ++y)
      for (int x = 0; x < platform::kScreenWidth; ++x)
        pixels.push_back(tg.platform.video.Pixel(x, y));
    return pixels;
  }
  testing::TestGame tg;
};

TEST_F(SelectionCursorTest, LitInBlackOrWhiteOnTheBracketAndPutBackExactly) {
  const std::vector<int> before = Screen();
  std::vector<int> lit;
  tg.host.AtIdle([&] { lit = Screen(); });
  BlinkCursor(g());
  EXPECT_EQ(Screen(), before);  // the whole screen, as it was
  ASSERT_EQ(lit.size(), before.size());
  int changed = 0, bracketPixels = 0;
  const int left = 200 - 5, top = 260 - 7;
  for (int y = 0; y < platform::kScreenHeight; ++y)
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      const size_t i = static_cast<size_t>(y) * platform::kScreenWidth + x;
      const int r = y - top, c = x - left;
      const bool bracket = r >= 0 && r < kHeight && c >= 0 && c < kWidth && OnBracket(r, c);
      if (!bracket) {
        ASSERT_EQ(lit[i], before[i]) << x << "," << y;
        continue;
      }
      EXPECT_TRUE(lit[i] == 0 || lit[i] == 15) << "colour " << lit[i] << " at " << x << "," << y;
      ++bracketPixels;
      changed += lit[i] != before[i];
    }
  // Black over the light colours, white over the dark: it shows over every one of them.
  EXPECT_EQ(changed, bracketPixels);
}

TEST_F(SelectionCursorTest, BlinksTwoToFourTimesASecondAtTheDefaultSpeedAndSlowerBelowIt) {
  // Lit and dark phases of equal length: the changes a second are 1 / phase.
  EXPECT_GE(1 / BlinkPhaseSeconds(3), 2.0);
  EXPECT_LE(1 / BlinkPhaseSeconds(3), 4.0);
  double previous = 0;
  for (int d : {0, 1, 3, 5, 10}) {
    SCOPED_TRACE(d);
    g().s.speedDelay = static_cast<int16_t>(d);
    const double start = tg.platform.Now();
    BlinkCursor(g());
    const double blink = tg.platform.Now() - start;
    EXPECT_NEAR(blink, 2 * BlinkPhaseSeconds(d), 0.01);
    EXPECT_GT(blink, previous);
    previous = blink;
  }
}

TEST_F(SelectionCursorTest, AKeyCutsTheBlinkShortAndIsLeftForTheNextRead) {
  g().s.speedDelay = 3;
  const std::vector<int> before = Screen();
  tg.host.AtIdle([&] { tg.host.Key('G'); });
  const double start = tg.platform.Now();
  BlinkCursor(g());
  EXPECT_LT(tg.platform.Now() - start, 0.05);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(tg.platform.Inkey(), "G");
}

}  // namespace
}  // namespace morvant
