// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT.DAT as the help viewer and the frame loader read it.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "game/devices/font.h"
#include "game/devices/sprites/sprite_set.h"
#include "setup/run_options.h"
#include "tests/unit/assets/asset_files.h"

namespace {

using asset_test::DecodePlane;
using asset_test::ReadDist;

class FrameFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dat = ReadDist("MORVANT.DAT");
    ASSERT_GE(dat.size(), 36u) << "MORVANT.DAT missing";
    frameAt = static_cast<int16_t>(dat[0] | dat[1] << 8);
    size_t at = frameAt;
    for (int p = 0; p < 4; ++p) {
      auto plane = DecodePlane(dat, at, 20640);
      ASSERT_TRUE(plane) << "plane " << p << " overflows 20,640 bytes or has no end";
      ASSERT_EQ(plane->bytes.size(), 19840u) << "plane " << p;
      planes.push_back(plane->bytes);
      at = plane->end;
    }
    codedEnd = at;
  }
  // Colour at a screen pixel of the frame's two bands.
  int At(int x, int y) const {
    const int line = y < 168 ? y : y - 200;
    return asset_test::PlanePixel(planes, 80, x, line);
  }
  // Whether the text stands at text column `col`, pixel row `row`, in fg on bg.
  ::testing::AssertionResult TextAt(int col, int row, const std::string& text, int fg,
                                    int bg) const {
    for (size_t i = 0; i < text.size(); ++i) {
      const uint8_t* glyph = &morvant::kFont[1 + (text[i] - 32) * 10];
      for (int r = 0; r < 10; ++r)
        for (int b = 0; b < 8; ++b) {
          const int want = (glyph[r] & (0x80 >> b)) ? fg : bg;
          const int x = 8 * (col - 1 + static_cast<int>(i)) + b;
          if (At(x, row + r) != want)
            return ::testing::AssertionFailure()
                   << "'" << text << "' differs at " << x << "," << row + r;
        }
    }
    return ::testing::AssertionSuccess();
  }
  std::vector<uint8_t> dat;
  int frameAt = 0;
  size_t codedEnd = 0;
  std::vector<std::vector<uint8_t>> planes;
};

TEST_F(FrameFile, HelpRecordsPrecedeTheFrame) {
  ASSERT_EQ(frameAt % 36, 0);
  const int lines = frameAt / 36 - 1;
  EXPECT_GE(lines, 3 * 22) << "at least three pages of help";
  EXPECT_EQ(lines % 22, 0) << "pages padded to whole pages";
  for (int i = 36; i < frameAt; ++i)
    ASSERT_TRUE(dat[i] >= 32 && dat[i] <= 95) << "byte " << i << " is not a help character";
  EXPECT_LE(codedEnd - frameAt, 60000u);
  EXPECT_LT(frameAt, 65536);
  EXPECT_EQ(codedEnd, dat.size());
}

// The help's run options page names each option by the key the player finds in the
// settings file, and names every key the setup program writes there.
TEST_F(FrameFile, HelpNamesTheRunOptionsByTheirKeysInTheSettingsFile) {
  const std::string help(dat.begin() + 36, dat.begin() + frameAt);
  std::set<std::string> named;  // every word of capitals that ends in "="
  for (size_t eq = help.find('='); eq != std::string::npos; eq = help.find('=', eq + 1)) {
    size_t from = eq;
    while (from > 0 && help[from - 1] >= 'A' && help[from - 1] <= 'Z') --from;
    if (from < eq) named.insert(help.substr(from, eq + 1 - from));
  }
  std::set<std::string> written;
  std::istringstream file(morvant::setup::FormatSettings(morvant::setup::RunOptions{}, "C:\\GAME"));
  for (std::string line; std::getline(file, line);)
    if (line.rfind("IPATH=", 0) != 0) written.insert(line.substr(0, line.find('=') + 1));
  ASSERT_TRUE(written.count("SDEVICE=") && written.count("CREW=")) << "the settings file read";
  EXPECT_EQ(named, written);
}

// The name plate's M is an M: its V comes down from open shoulders to a point above the
// middle, and below the point the cell is open between the stems, where an H has its bar.
TEST_F(FrameFile, TheNamePlatesMHasAVAndNoBar) {
  const int left = 24, top = 8, yellow = 7;  // "MORVANT" centred in the plate, 20 x 20 letters
  EXPECT_NE(At(left + 8, top), yellow);      // open shoulders
  EXPECT_EQ(At(left + 8, top + 7), yellow);  // the V's point
  for (int y = top + 8; y < top + 16; ++y)
    for (int x = left + 5; x <= left + 11; ++x) ASSERT_NE(At(x, y), yellow) << x << "," << y;
  for (int y = top + 4; y < top + 16; ++y) {
    EXPECT_EQ(At(left + 2, y), yellow);  // the stems
    EXPECT_EQ(At(left + 14, y), yellow);
  }
}

TEST_F(FrameFile, StatusPanelLabelsSitBesideTheGamesFigures) {
  EXPECT_TRUE(TextAt(60, 123, "CARS TO SWITCH.....", 7, 1));  // the game redraws it as is
  // The places of the figures are panel colour, so a figure drawn there fits in.
  for (auto [col, row, len] : {std::tuple{75, 9, 4},
                               {75, 23, 4},
                               {75, 37, 4},
                               {76, 59, 3},
                               {71, 73, 8},
                               {71, 94, 8},
                               {71, 107, 8}})
    for (int y = row - 1; y <= row + 10; ++y)
      for (int x = 8 * (col - 1) - 1; x < 8 * (col - 1 + len); ++x)
        ASSERT_EQ(At(x, y), 1) << "figure place " << col << "/" << row << " at " << x << "," << y;
}

TEST_F(FrameFile, SwitchListFormIsPaperCoveredByTheGamesFill) {
  // The game fills (196,34)-(452,130) and puts its star at column 25: the paper around
  // it must match so that neither leaves an edge.
  for (int y = 33; y <= 131; ++y)
    for (int x = 190; x <= 454; ++x) ASSERT_EQ(At(x, y), 7) << x << "," << y;
}

TEST_F(FrameFile, ButtonFacesTakeTheSelectionOutline) {
  // The outline is erased by painting the face colour over its rectangle, so the face
  // must be colour 11 all along it, on every button.
  for (int k = 1; k <= 13; ++k) {
    const int x = 3 + 49 * (k - 1), y = 416;
    for (int i = x + 4; i <= x + 40; ++i) {
      ASSERT_EQ(At(i, y + 4), 11) << "button " << k;
      ASSERT_EQ(At(i, y + 27), 11) << "button " << k;
    }
    for (int j = y + 4; j <= y + 27; ++j) {
      ASSERT_EQ(At(x + 4, j), 11) << "button " << k;
      ASSERT_EQ(At(x + 40, j), 11) << "button " << k;
    }
    int ink = 0;
    for (int j = y + 5; j < y + 27; ++j)
      for (int i = x + 5; i < x + 40; ++i) ink += At(i, j) == 0;
    EXPECT_GT(ink, 20) << "button " << k << " has a label";
  }
}

TEST_F(FrameFile, ConsistPanelShowsEmptyCellsAndTheOverviewBarIsEmbedded) {
  const morvant::sprites::Picture& empty = morvant::sprites::Get(89);
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(At(x, 383 + y), empty.Pixel(x % 64, y));
  std::ifstream barFile(std::string(MORVANT_DIST) + "/../gen/overview_bar.bin", std::ios::binary);
  if (!barFile) return;  // no layout bar: the frame carries a plain one
  std::vector<uint8_t> bar(std::istreambuf_iterator<char>(barFile), {});
  ASSERT_EQ(bar.size(), 640u * 13);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(At(x, 151 + y), bar[y * 640 + x] & 15);
}

}  // namespace
