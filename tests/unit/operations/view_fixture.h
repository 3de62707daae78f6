// SPDX-License-Identifier: GPL-3.0-or-later
// A game whose schematic view is set up as the layout loader leaves it: the three
// picture files in a temporary directory, the first loaded, its first six pages in the
// working slots, the view at column 0 and the overview bar patterned so that the marker
// shows.
#pragma once
#include <gtest/gtest.h>

#include "game/devices/pictures.h"
#include "support/picture_files.h"
#include "support/test_host.h"

namespace morvant::testing {

constexpr int kBarTop = 151;
constexpr int kBarLines = 13;

inline int BarColour(int x, int y) {
  return (x / 2 + y) % 16;
}

class ViewTest : public ::testing::Test {
 protected:
  ViewTest() {
    WritePictureFiles();
    SharedState& s = g().s;
    s.scrollMax = 400;
    s.pageMax = 18;
    s.overviewBarY = kBarTop;
    s.dirCodeRight = 1;
    s.dirCodeLeft = 2;
    s.scrollMargin = 1;
    s.segmentCount = 40;
    s.signalCount = 35;
    for (int signal : {8, 33, 34, 35}) {
      s.sigSegment[signal] = static_cast<int16_t>(signal);
      s.sigCode[signal] = static_cast<int16_t>(signal == 8 || signal == 34 ? 9 : 10);
      s.sigY[signal] = 1000;  // lamps below the schematic: never in the picture
      s.sigAspect[signal] = 2;
    }
    for (int y = kBarTop; y < kBarTop + kBarLines; ++y)
      for (int x = 0; x < 640; ++x) g().p.video.SetPixel(x, y, BarColour(x, y));
    PictureOp(g(), 1, 1, 0);
    for (int slot = 0; slot < 6; ++slot) PictureOp(g(), 2, static_cast<int16_t>(slot), slot);
  }
  Game& g() { return tg.g(); }

  void ExpectView(int column, int page, int shift, int base) {
    const SharedState& s = g().s;
    EXPECT_EQ(s.scrollCol, column);
    EXPECT_EQ(s.picturePage, page);
    EXPECT_EQ(s.pageShift, shift);
    EXPECT_EQ(s.pictureBase, base);
    EXPECT_EQ(s.scrollCol, 20 * s.picturePage + s.pageShift);
  }

  // Slot i holds schematic page picturePage + i, wherever the schematic has one.
  void ExpectSlotsHoldTheirPages() {
    const SharedState& s = g().s;
    for (int i = 0; i < 6; ++i) {
      const int page = s.picturePage + i;
      if (page > 23) continue;
      for (int k = 0; k < 4; ++k)
        for (int line = 0; line < 200; ++line)
          for (int j = 0; j < 20; ++j)
            ASSERT_EQ(WorkByte(g(), k, line, 20 * i + j), SchematicByte(k, line, 20 * page + j))
                << "slot " << i << " line " << line;
    }
  }

  void ExpectWindowShowsTheView() {
    const int first = g().s.scrollCol;
    for (int k = 0; k < 4; ++k)
      for (int line = 0; line < 200; ++line)
        for (int c = 0; c < 80; ++c)
          ASSERT_EQ(ScreenByte(g(), k, 168 + line, c), SchematicByte(k, line, first + c))
              << "line " << line << " column " << c;
  }

  // The bar is inverted under the 106 x 13 marker at 4/3 of the view's column, and as it
  // was everywhere else (or everywhere, when `highlighted` is false).
  void ExpectMarker(bool highlighted) {
    const int left = g().s.scrollCol * 4 / 3;
    for (int y = kBarTop; y < kBarTop + kBarLines; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool under = highlighted && x >= left && x < left + 106;
        ASSERT_EQ(g().p.video.Pixel(x, y), under ? 15 - BarColour(x, y) : BarColour(x, y))
            << x << "," << y;
      }
    }
  }

  TempDir dir;
  TestGame tg;
};

}  // namespace morvant::testing
