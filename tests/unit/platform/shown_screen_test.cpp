// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shown_screen.h"

#include <gtest/gtest.h>

#include <functional>

namespace platform {
namespace {

// Checks that ShownScreen reports the rows in which the present video and pointer state differ
// from the state last remembered. The table cases each remember a graphics screen whole, make one
// change, compare the band, then remember that band and expect no difference. The text screen is
// checked apart, by character rows. Before the first Remember, and again after Forget, the whole
// screen counts as changed.
struct Screen {
  Screen() {
    video.mode = kModeGraphics;
    video.LoadDefaultDac();
    video.SetStandardAttributes();
    mouse.installed = true;
    mouse.showCount = 0;
    mouse.x = 100;
    mouse.y = 200;
    mouse.shape = DefaultPointerShape();
  }
  Video video;
  MouseState mouse;
};

TEST(ShownScreenTest, GivesTheBandOfRowsThatChanged) {
  struct Case {
    const char* what;
    std::function<void(Screen&)> change;
    RowBand band;
  };
  // A band is its first row and a row count. The pointer takes 16 rows from y, so moving it from
  // 200 to 470 gives rows 200..479, 280 of them, cut at the screen's last row.
  const Case cases[] = {
      {"nothing", [](Screen&) {}, {}},
      {"one pixel", [](Screen& s) { s.video.SetPixel(7, 30, 4); }, {30, 1}},
      {"the last row", [](Screen& s) { s.video.SetPixel(639, 479, 1); }, {479, 1}},
      {"two rows far apart",
       [](Screen& s) {
         // Rows 10 and 300 give one band covering both and all between: 300 - 10 + 1 = 291.
         s.video.SetPixel(0, 10, 2);
         s.video.SetPixel(600, 300, 2);
       },
       {10, 291}},
      {"a plane other than the first", [](Screen& s) { s.video.plane[3][5 * kBytesPerLine] = 1; },
       {5, 1}},
      {"memory past the screen", [](Screen& s) { s.video.plane[1][kVisibleBytes] = 0xFF; }, {}},
      {"a DAC entry", [](Screen& s) { s.video.dac[200].r = 9; }, kWholeScreen},
      {"an attribute", [](Screen& s) { s.video.attribute[3] = 9; }, kWholeScreen},
      {"the colour page", [](Screen& s) { s.video.page = 4; }, kWholeScreen},
      {"the mode", [](Screen& s) { s.video.mode = kModeText; }, kWholeScreen},
      // The default arrow's hot spot is its tip: rows 200..215 before, 50..65 after.
      {"the pointer moved", [](Screen& s) { s.mouse.y = 50; }, {50, 166}},
      {"the pointer hidden", [](Screen& s) { s.mouse.showCount = -1; }, {200, 16}},
      {"the pointer off the bottom", [](Screen& s) { s.mouse.y = 470; }, {200, 280}},
      {"the pointer's shape", [](Screen& s) { s.mouse.shape.pointerMask[3] ^= 1; }, {200, 16}},
  };
  for (const Case& c : cases) {
    Screen s;
    ShownScreen shown;
    EXPECT_EQ(shown.Changed(s.video, s.mouse), kWholeScreen) << "nothing shown yet";
    shown.Remember(s.video, s.mouse, kWholeScreen);
    c.change(s);
    const RowBand band = shown.Changed(s.video, s.mouse);
    EXPECT_EQ(band.first, c.band.first) << c.what;
    EXPECT_EQ(band.count, c.band.count) << c.what;
    // Remembering just the reported band must leave nothing over; a band too narrow would show up
    // as a change here.
    shown.Remember(s.video, s.mouse, band);
    EXPECT_TRUE(shown.Changed(s.video, s.mouse).Empty()) << c.what << ", once remembered";
  }
}

TEST(ShownScreenTest, TextScreenChangesByItsCharacterRows) {
  Screen s;
  s.video.mode = kModeText;
  s.mouse.x = 0;  // the text screen has no pointer: its moves change nothing
  ShownScreen shown;
  shown.Remember(s.video, s.mouse, kWholeScreen);
  s.mouse.x = 300;
  EXPECT_TRUE(shown.Changed(s.video, s.mouse).Empty());
  s.video.text.Put(3, 80, 'A', kPlainText);
  s.video.text.Put(5, 1, 'B', 0x1F);
  // Text rows count from 1, so row 3 starts two cells below kTextTop, and rows 3 to 5 make three
  // cells, the untouched row 4 included.
  EXPECT_EQ(shown.Changed(s.video, s.mouse), (RowBand{kTextTop + 2 * kCellHeight, 3 * kCellHeight}));
  shown.Forget();
  EXPECT_EQ(shown.Changed(s.video, s.mouse), kWholeScreen);
}

}  // namespace
}  // namespace platform
