// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "tests/unit/platform/fake_host.h"

namespace platform {
namespace {

// Writes code page 437 bytes through the platform's console and checks where they end up. In
// graphics mode the pixels are compared with the glyph bitmaps; in text mode the bytes go to the
// host as UTF-8 and into a character grid, which Present draws into a frame once a screen has been
// opened. FakeHost records both text and frames.
struct ConsoleTest : ::testing::Test {
  // True when the 8 x 16 cell at (row, column) shows `code` in colour 7 on 0.
  bool CellShows(int row, int column, uint8_t code) const {
    const uint8_t* glyph = Glyph8x16(code);
    for (int r = 0; r < 16; ++r) {
      for (int c = 0; c < 8; ++c) {
        // Bit 7 is the leftmost pixel, so c = 0 tests the top bit of the row's byte.
        const int want = (glyph[r] >> (7 - c)) & 1 ? 7 : 0;
        if (p.video.Pixel(8 * (column - 1) + c, 16 * (row - 1) + r) != want) return false;
      }
    }
    return true;
  }
  testing::FakeHost host;
  // Takes host, so host has to be declared first: it is then made before p and destroyed after it.
  Platform p{host};
};

TEST_F(ConsoleTest, BoxCharactersOnTheGraphicsScreenWithCrLf) {
  ASSERT_TRUE(p.SetMode(kModeGraphics));
  p.console.Write("\xC9\xCD\xBB\r\n\xC8\xCD\xBC");
  EXPECT_TRUE(CellShows(1, 1, 0xC9));
  EXPECT_TRUE(CellShows(1, 2, 0xCD));
  EXPECT_TRUE(CellShows(1, 3, 0xBB));
  EXPECT_TRUE(CellShows(2, 1, 0xC8));
  EXPECT_TRUE(CellShows(2, 3, 0xBC));
  EXPECT_EQ(p.console.row(), 2);
  EXPECT_EQ(p.console.column(), 4);
  EXPECT_TRUE(host.text.empty());
}

TEST_F(ConsoleTest, WrapsAtColumn80AndScrollsAtTheBottom) {
  ASSERT_TRUE(p.SetMode(kModeGraphics));
  p.console.Write("TOP\r\n");
  // The cursor is on row 2 after TOP, and 28 line feeds bring it to row 30, the last, without a
  // scroll.
  for (int i = 0; i < 28; ++i) p.console.Write("\r\n");
  p.console.Write(std::string(80, 'X'));  // fills row 30, then wraps: one scroll
  EXPECT_EQ(p.console.row(), 30);
  EXPECT_EQ(p.console.column(), 1);
  EXPECT_TRUE(CellShows(29, 80, 'X'));
  EXPECT_TRUE(CellShows(30, 1, ' '));
  EXPECT_TRUE(CellShows(1, 1, ' '));  // "TOP" scrolled off
}

TEST_F(ConsoleTest, TextModeWritesUtf8ToTheTerminal) {
  ASSERT_TRUE(p.SetMode(kModeText));
  p.console.Write("\xC9\xCD\xBB 8 \x81\x9C\r\n");
  EXPECT_EQ(host.text, "\u2554\u2550\u2557 8 \u00FC\u00A3\n");
}

TEST_F(ConsoleTest, TextModeKeepsTheGridAsTheTextScreenShowsIt) {
  ASSERT_TRUE(p.SetMode(kModeText));
  // The tab moves from column 3 to 9, C lands there, and the backspace steps back so that D
  // overwrites it.
  p.console.Write("\n\rAB\tC\bD\a");
  EXPECT_EQ(p.video.text.Characters(1, 1, 3), "   ");
  EXPECT_EQ(p.video.text.Characters(2, 1, 10), "AB      D ") << "tab stops of 8, BS, no bell";
  for (int i = 0; i < 30; ++i) p.console.Write("line " + std::to_string(i) + "\r\n");
  EXPECT_EQ(p.console.row(), 25);
  EXPECT_EQ(p.video.text.Characters(24, 1, 7), "line 29");
  EXPECT_EQ(p.video.text.Characters(1, 1, 6), "line 6");
  EXPECT_EQ(p.video.text.At(1, 1).attribute, kPlainText);
  ASSERT_TRUE(p.SetMode(kModeText));
  EXPECT_EQ(p.video.text.Characters(24, 1, 7), "       ") << "a mode set clears it";
}

TEST_F(ConsoleTest, TheTextScreenIsDrawnInTheMiddleOfTheFrameOfTheOpenScreen) {
  ASSERT_TRUE(p.SetMode(kModeText));
  p.console.Write("X");
  p.Present();
  EXPECT_EQ(host.presents, 0) << "no screen was ever opened: the terminal only";
  ASSERT_TRUE(p.SetMode(kModeGraphics));
  ASSERT_TRUE(p.SetMode(kModeText));
  p.console.Write("\xC9X");
  p.video.text.Put(25, 80, 0xDB, 0x1E);  // a yellow full block on blue, bottom right
  p.Present();
  ASSERT_EQ(host.presents, 1);
  EXPECT_EQ(host.closes, 0);
  const auto pixel = [&](int x, int y) { return host.lastFrame[y * kScreenWidth + x]; };
  const uint32_t grey = p.video.Rgba(7), black = p.video.Rgba(0);
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      const uint8_t bits = Glyph8x16(c < 8 ? 0xC9 : 'X')[r];
      const bool ink = (bits >> (7 - c % 8)) & 1;
      ASSERT_EQ(pixel(c, kTextTop + r), ink ? grey : black) << r << "," << c;
    }
  }
  EXPECT_EQ(pixel(639, kTextTop + 399), p.video.Rgba(14));
  // The text is 25 x 16 = 400 rows high, so these are the outer and inner edges of the bands above
  // and below it.
  for (int y : {0, kTextTop - 1, kTextTop + 400, 479}) {
    EXPECT_EQ(pixel(639, y), 0xFF000000u) << "black band at row " << y;
  }
  p.Present();
  EXPECT_EQ(host.presents, 1) << "nothing changed";
  p.video.text.Put(1, 1, 'Y', kPlainText);
  p.Present();
  EXPECT_EQ(host.presents, 2);
}

TEST(Cp437, ControlsStayAndGraphicCharactersTranslate) {
  EXPECT_EQ(Cp437ToUtf8("a\r\n\b\t"), "a\r\n\b\t");
  EXPECT_EQ(Cp437ToUtf8("\x01\x7F\xB0\xFF"), "\u263A\u2302\u2591\u00A0");
  // The length is given because a view made from the bare literal would stop at the NUL and be
  // empty.
  EXPECT_EQ(Cp437ToUtf8(std::string_view("\0", 1)), " ");
}

}  // namespace
}  // namespace platform
