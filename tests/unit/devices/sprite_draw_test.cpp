// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/devices/sprite_draw.h"

#include <gtest/gtest.h>

#include "game/devices/sprites/sprite_set.h"
#include "support/picture_files.h"
#include "support/test_host.h"
#include "support/case_name.h"

namespace morvant {
namespace {

using Memory = std::array<std::array<uint8_t, platform::kPlaneSize>, 4>;

int Background(int px, int line) {
  return (px / 3 + line) % 16;
}

// Bit p of the colour goes to plane p. Px 10 in colour 5 is bit 0x20 of the line's second byte,
// set in planes 0 and 2 and cleared in 1 and 3. Nothing is clipped: px must not be negative, and
// one past the line's end lands on the next line.
void SetWorkPixel(Memory& m, int px, int line, int colour) {
  const int offset = kWorkOffset + line * kWorkBytesPerLine + px / 8;
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (px % 8));
  for (int p = 0; p < 4; ++p) {
    if ((colour >> p) & 1) {
      m[p][offset] |= bit;
    } else {
      // Clearing matters as much as setting, since the background has already left bits here.
      m[p][offset] &= static_cast<uint8_t>(~bit);
    }
  }
}

class SpriteDrawTest : public ::testing::Test {
 protected:
  SpriteDrawTest() {
    for (int line = 0; line < kSchematicLines; ++line)
      for (int px = 0; px < 8 * kWorkBytesPerLine; ++px)
        SetWorkPixel(video(), px, line, Background(px, line));
  }
  Game& g() { return tg.g(); }
  Memory& video() { return g().p.video.plane; }

  testing::TestGame tg;
};

// Arguments for DrawSprite: x counts columns of eight pixels, y counts lines.
struct Placement {
  int n, x, y, page, scroll;
};

class DrawTest : public SpriteDrawTest, public ::testing::WithParamInterface<Placement> {};

// Inside its shape a picture shows its own colours, 0 included; everything else keeps
// the schematic.
TEST_P(DrawTest, PaintsExactlyThePictureShape) {
  const Placement& c = GetParam();
  const sprites::Picture& pic = sprites::Get(c.n);
  Memory expected = video();
  // A page is 20 columns, so x 60 on page 1 starts at column 40, pixel 320, before the picture's
  // own offset. The scroll takes no part in the position.
  const int left = 8 * (c.x + pic.columnOffset - 20 * c.page);
  const int top = c.y + pic.lineOffset;
  for (int py = 0; py < pic.rows; ++py)
    for (int px = 0; px < pic.width; ++px)
      if (pic.Pixel(px, py) != sprites::kTransparent)
        SetWorkPixel(expected, left + px, top + py, pic.Pixel(px, py));
  DrawSprite(g(), c.n, c.x, c.y, c.page, c.scroll, 0);
  EXPECT_EQ(video(), expected);
}

// In each placement x lies 10 to 44 columns right of the scroll, so no picture is skipped as out
// of view.
INSTANTIATE_TEST_SUITE_P(
    Pictures, DrawTest,
    ::testing::Values(Placement{1, 30, 100, 0, 10}, Placement{3, 44, 7, 0, 0},
                      Placement{4, 60, 120, 1, 20}, Placement{6, 200, 60, 8, 180},
                      Placement{9, 33, 90, 0, 0}, Placement{10, 24, 88, 0, 0},
                      Placement{15, 124, 40, 5, 110}, Placement{29, 310, 100, 14, 300},
                      Placement{37, 75, 150, 2, 50}, Placement{41, 50, 60, 0, 30},
                      Placement{44, 50, 60, 0, 30}, Placement{46, 50, 60, 0, 30},
                      Placement{48, 50, 60, 0, 30}),
    [](const auto& info) { return testing::CaseName("picture " + std::to_string(info.param.n)); });

struct Reach {
  int x;
  bool drawn;
};

class VisibilityTest : public SpriteDrawTest, public ::testing::WithParamInterface<Reach> {};

TEST_P(VisibilityTest, DrawsOnlyFromFourColumnsLeftToEightyFourRightOfTheView) {
  const Memory before = video();
  // The reach is measured from scroll 100. Page 4 starts at column 80, so even the outermost cases
  // fall on columns 15 and 105 of the 120-column working area, before the picture's offset.
  DrawSprite(g(), 10, static_cast<int16_t>(100 + GetParam().x), 100, 4, 100, 0);
  EXPECT_EQ(video() != before, GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(Bounds, VisibilityTest,
                         ::testing::Values(Reach{-5, false}, Reach{-4, true}, Reach{0, true},
                                           Reach{84, true}, Reach{85, false}),
    [](const auto& info) { return testing::CaseName("x " + std::to_string(info.param.x)); });

TEST_F(SpriteDrawTest, ErasingRestoresThePictureBytesUnderTheWholeFootprint) {
  // The loaded picture holds pages 6..17; the working area pages 8..13.
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < kPictureBufferBytes; ++i)
      g().dev.pictureBuffer[k][i] = static_cast<uint8_t>(i * 31 + k * 7);
  const Memory background = video();
  for (int n : {9, 10, 25, 38, 42, 47}) {
    // Start afresh, or the bytes restored for the previous picture would count as differences.
    video() = background;
    DrawSprite(g(), static_cast<int16_t>(n), 190, 60, 8, 170, 6);
    // The number 40 higher takes the picture away again, copying from the picture buffer and not
    // from what was on the working area before.
    DrawSprite(g(), static_cast<int16_t>(n + 40), 190, 60, 8, 170, 6);
    const sprites::Picture& pic = sprites::Get(n);
    Memory expected = background;
    for (int k = 0; k < 4; ++k) {
      for (int i = 0; i < pic.rows; ++i) {
        const sprites::StoredRow& row = pic.rowTable[i];
        const int line = 60 + pic.lineOffset + i;
        // Whole bytes are expected back, including any transparent pixels within them.
        for (int j = 0; j < row.byteCount; ++j) {
          const int column = 190 + pic.columnOffset + row.firstByte + j;
          expected[FilePlane(k)][kWorkOffset + line * 120 + column - 160] =
              g().dev.pictureBuffer[k][line * 240 + column - 120];
        }
      }
    }
    EXPECT_EQ(video(), expected) << "picture " << n;
  }
}

struct CellPlace {
  int x, y;
};

class CellTest : public SpriteDrawTest, public ::testing::WithParamInterface<CellPlace> {};

// Panel cells replace whole screen bytes and are cut at the screen's edges rather than
// running on into the line before or after.
TEST_P(CellTest, ReplacesTheScreenBytesItCovers) {
  const CellPlace& c = GetParam();
  const sprites::Picture& pic = sprites::Get(95);
  Memory expected = video();
  // The cell is 8 bytes by 26 lines. At x -4 only its bytes 4 to 7 show, in columns 0 to 3; at y
  // 470 only its first ten lines do.
  for (int k = 0; k < 4; ++k)
    for (int r = 0; r < 26; ++r)
      for (int b = 0; b < 8; ++b)
        if (c.y + r < 480 && c.x + b >= 0 && c.x + b < 80)
          expected[FilePlane(k)][(c.y + r) * 80 + c.x + b] = pic.planes[k][r * 8 + b];
  DrawSprite(g(), 95, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 0, 0, 0);
  EXPECT_EQ(video(), expected);
}

INSTANTIATE_TEST_SUITE_P(Places, CellTest,
                         ::testing::Values(CellPlace{36, 383}, CellPlace{-4, 383},
                                           CellPlace{76, 383}, CellPlace{72, 470}),
    [](const auto& info) { return testing::CaseName("x " + std::to_string(info.param.x) + " y " + std::to_string(info.param.y)); });

TEST_F(SpriteDrawTest, NothingOutsideItsAreaWhateverTheArguments) {
  const Memory before = video();
  for (int16_t n : {0, 100, -5, 32767}) DrawSprite(g(), n, 10, 10, 0, 0, 0);
  EXPECT_EQ(video(), before);
  constexpr int16_t kMin = -32768, kMax = 32767;
  // Each row gives x, y, page, scroll and the last argument.
  const int16_t hostile[][5] = {{kMax, kMax, 0, kMax, 0},  {kMin, kMin, kMin, kMin, kMin},
                                {80, 199, kMin, 80, kMax}, {0, -20, 0, 0, 0},
                                {118, 195, 0, 100, 0},     {-4, 5, 0, 0, 0}};
  for (const auto& a : hostile) {
    // Memory is not reset between draws, so the checks below cover them all together.
    for (int16_t n : {10, 30, 41, 50, 70, 81, 99}) DrawSprite(g(), n, a[0], a[1], a[2], a[3], a[4]);
  }
  // The visible screen and everything around the working area are untouched, but for
  // panel cells, which belong on the screen.
  for (int p = 0; p < 4; ++p) {
    // 0x9600 is 80 * 480, the first byte past the visible screen.
    for (int i = 0x9600; i < kWorkOffset; ++i) ASSERT_EQ(video()[p][i], before[p][i]);
    for (int i = kWorkOffset + 200 * 120; i < platform::kPlaneSize; ++i)
      ASSERT_EQ(video()[p][i], before[p][i]);
  }
}

}  // namespace
}  // namespace morvant
