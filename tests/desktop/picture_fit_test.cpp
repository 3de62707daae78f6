// SPDX-License-Identifier: GPL-3.0-or-later
// Where the picture goes in windows of every size, how the pointer leads back, the size the
// first window opens at, and the player's desktop options; no display needed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/settings_file.h"
#include "platform/window/desktop_options.h"
#include "platform/window/picture_fit.h"

namespace {

using platform::window::DesktopOptions;
using platform::window::FitPicture;
using platform::window::PictureFit;
using platform::window::PictureRect;
using platform::window::Scaling;

// One row of the table below: a window size and scaling, and the whole result wanted. In
// `expected` the rectangle comes first, then the whole multiple the picture is repeated to before
// smoothing (0 when it is drawn straight), then whether it is smoothed.
struct FitCase {
  int width, height;
  Scaling scaling;
  PictureFit expected;
};

TEST(PictureFit, FillsTheLargest43AreaCentredAndSharpBetweenMultiples) {
  // Odd remainders round down: 1279 wide gives 959.25 rows, so 959, and the 41 rows left over put
  // the top at 20. Its scale is just under 2, so the picture is repeated twice and then shrunk.
  const std::vector<FitCase> cases = {
      // whole multiples: straight, pixel-exact
      {640, 480, Scaling::Sharp, {{0, 0, 640, 480}, 0, false}},
      {1280, 960, Scaling::Sharp, {{0, 0, 1280, 960}, 0, false}},
      {1600, 1200, Scaling::Sharp, {{0, 0, 1600, 1200}, 3, true}},  // 2.5: not whole
      {1920, 1440, Scaling::Sharp, {{0, 0, 1920, 1440}, 0, false}},
      // between multiples: repeated up to the next whole multiple, smoothed down
      {1000, 750, Scaling::Sharp, {{0, 0, 1000, 750}, 2, true}},
      {1279, 1000, Scaling::Sharp, {{0, 20, 1279, 959}, 2, true}},
      {1920, 1080, Scaling::Sharp, {{240, 0, 1440, 1080}, 3, true}},
      {1600, 1000, Scaling::Sharp, {{133, 0, 1333, 1000}, 3, true}},
      // smaller than the screen: shrunk straight from the picture, never cut
      {400, 300, Scaling::Sharp, {{0, 0, 400, 300}, 0, true}},
      {320, 240, Scaling::Integer, {{0, 0, 320, 240}, 0, true}},
      {500, 240, Scaling::Sharp, {{90, 0, 320, 240}, 0, true}},
      // whole multiples only, black around
      {1000, 750, Scaling::Integer, {{180, 135, 640, 480}, 0, false}},
      {1920, 1080, Scaling::Integer, {{320, 60, 1280, 960}, 0, false}},
      // nearest: the whole area, no smoothing at any size
      {1000, 750, Scaling::Nearest, {{0, 0, 1000, 750}, 0, false}},
      {400, 300, Scaling::Nearest, {{0, 0, 400, 300}, 0, false}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " scaling " +
                 std::to_string(static_cast<int>(c.scaling)));
    // A mismatch does not end the loop, so one run shows every size that fails, each named by the
    // trace.
    EXPECT_EQ(FitPicture(c.width, c.height, c.scaling), c.expected);
  }
}

TEST(PictureFit, KeepsFourToThreeWithinOnePixelAndStaysInsideForEverySize) {
  // The steps 7 and 11 share no factor with 3 or 4, so widths and heights take every remainder
  // that 4:3 rounding can meet, without trying every size.
  for (int w = 1; w <= 2600; w += 7) {
    for (int h = 1; h <= 2000; h += 11) {
      const PictureRect d = FitPicture(w, h, Scaling::Sharp).dest;
      ASSERT_TRUE(d.x >= 0 && d.y >= 0 && d.x + d.w <= w && d.y + d.h <= h) << w << "x" << h;
      ASSERT_TRUE(d.w == w || d.h == h) << w << "x" << h;  // the largest such area
      // An exact 4:3 gives 0; a pixel too many in height counts 4, in width 3. For 1600x1000 the
      // area is 1333x1000, and 3999 - 4000 is -1.
      ASSERT_LE(std::abs(3 * d.w - 4 * d.h), 4) << w << "x" << h;
      // An odd remainder cannot be halved: 1600 - 1333 leaves 267, and twice the left border of
      // 133 is 266, one short.
      ASSERT_LE(std::abs((w - d.w) - 2 * d.x), 1);  // centred
      ASSERT_LE(std::abs((h - d.h) - 2 * d.y), 1);
    }
  }
}

TEST(PictureFit, PointerLeadsBackExactlyThroughScaleAndBorder) {
  int px = 0, py = 0;
  // a whole multiple: each block of window pixels is one picture pixel
  const PictureRect twice{0, 0, 1280, 960};
  for (int x = 0; x < 1280; ++x) {
    // The odd y is the lower row of each two-row block, while x visits both columns: x = 481 gives
    // y = 3 and must lead to picture pixel (240, 1).
    platform::window::WindowToPicture(twice, x, 2 * (x % 480) + 1, px, py);
    ASSERT_EQ(px, x / 2);
    ASSERT_EQ(py, x % 480);
  }
  // between multiples: every picture pixel is reached, in order, and the edges exactly
  const PictureRect fit = FitPicture(1279, 1000, Scaling::Sharp).dest;
  int last = -1;
  for (int x = fit.x; x < fit.x + fit.w; ++x) {
    platform::window::WindowToPicture(fit, x, fit.y, px, py);
    // A step of 0 or 1 means no picture column is skipped and none comes back. With the end at
    // 639, and the left edge at 0 as checked below, all 640 are reached.
    ASSERT_TRUE(px == last || px == last + 1) << x;
    last = px;
  }
  EXPECT_EQ(last, 639);
  platform::window::WindowToPicture(fit, fit.x, fit.y, px, py);
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 0);
  platform::window::WindowToPicture(fit, fit.x + fit.w - 1, fit.y + fit.h - 1, px, py);
  EXPECT_EQ(px, 639);
  EXPECT_EQ(py, 479);
  // the letterbox clamps to the nearest edge
  platform::window::WindowToPicture(fit, 600, 5, px, py);
  // The picture covers rows 20 to 978 here, so 5 lies above it and 995 below.
  EXPECT_EQ(py, 0);
  platform::window::WindowToPicture(fit, 600, 995, px, py);
  EXPECT_EQ(py, 479);
  // Borders on all four sides: the picture is 1280x960 at (320, 60). Row 540 is 480 rows into it,
  // which halves to 240; column 1900 and row 1079 are both past its far corner.
  const PictureRect pillar = FitPicture(1920, 1080, Scaling::Integer).dest;
  platform::window::WindowToPicture(pillar, 10, 540, px, py);
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 240);
  platform::window::WindowToPicture(pillar, 1900, 1079, px, py);
  EXPECT_EQ(px, 639);
  EXPECT_EQ(py, 479);
}

TEST(PictureFit, FirstWindowIsTheLargestWholeMultipleTheDesktopHolds) {
  struct Case {
    int usableW, usableH, w, h;
  };
  // A multiple that would fill the desktop's height exactly is not taken: 2560x1440 gets 960 rows,
  // not 1440. Where not even 640x480 is given, the window shrinks in 4:3 (448 rows make 597
  // columns), but 300x200 still gets 320x240, larger than the desktop.
  for (Case c : {Case{1920, 1080, 1280, 960}, Case{1920, 1040, 1280, 960},
                 Case{1600, 1200, 1280, 960}, Case{2560, 1440, 1280, 960},
                 Case{3840, 2160, 2560, 1920}, Case{1024, 768, 640, 480},
                 Case{800, 480, 597, 448}, Case{300, 200, 320, 240}}) {
    SCOPED_TRACE(std::to_string(c.usableW) + "x" + std::to_string(c.usableH));
    int w = 0, h = 0;
    platform::window::StartWindowSize(c.usableW, c.usableH, w, h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}

TEST(DesktopOptions, FileAndCommandLineChooseTheScaling) {
  // The same options go through every step below, so each check also depends on what the earlier
  // reads left in them.
  DesktopOptions options;
  std::vector<std::string> problems;
  platform::window::ReadDesktopOptions("# how the picture is enlarged\r\n scale = Integer \r\n",
                                    options, problems);
  EXPECT_EQ(options.scaling, Scaling::Integer);
  EXPECT_TRUE(problems.empty());

  // A bad line does not end the reading: the good third line still takes effect.
  platform::window::ReadDesktopOptions("SCALE=blurry\nZOOM=2\nSCALE=nearest\n", options, problems);
  EXPECT_EQ(options.scaling, Scaling::Nearest);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "MORVANT.DSK line 1: SCALE is sharp, integer or nearest, not \"blurry\"");
  // Only the start is compared, so the list of known settings can grow without breaking this.
  EXPECT_EQ(problems[1].rfind("MORVANT.DSK line 2: \"ZOOM\" is none of SCALE, ", 0), 0u) << problems[1];

  // A file of nothing but bad lines: a few reported, each value short and harmless on a
  // terminal, the rest counted.
  problems.clear();
  std::string badFile = "SCALE=\x1b]2;owned\x07" + std::string(100000, 'x') + "\n";
  for (int i = 0; i < 1000; ++i) badFile += "SCALE=blurry\r\n";
  badFile += "SCALE=integer\n";
  platform::window::ReadDesktopOptions(badFile, options, problems);
  EXPECT_EQ(options.scaling, Scaling::Integer);
  // Three problems in full and one line for the rest: 1001 - 3 = 998.
  ASSERT_EQ(problems.size(), 4u);
  // The line is cut at the limit before its value is taken, so the byte count reported is what
  // remains after the six bytes of the name and equals sign, not the 100000 and more in the file.
  const size_t kept = platform::kMaxSettingLine - std::string_view("SCALE=").size();
  // The value is shown up to its first 40 bytes, counted before escaping: two control bytes, eight
  // plain characters and 30 of the x's.
  EXPECT_EQ(problems[0], "MORVANT.DSK line 1: SCALE is sharp, integer or nearest, not \"\\x1B]2;owned\\x07" +
                             std::string(30, 'x') + "... (" + std::to_string(kept) +
                             " bytes)\", in a line too long to read whole");
  EXPECT_EQ(problems[2], "MORVANT.DSK line 3: SCALE is sharp, integer or nearest, not \"blurry\"");
  EXPECT_EQ(problems[3], "MORVANT.DSK: 998 more lines it cannot use");

  std::string problem;
  const char* sharp[] = {"MORVANT", "--scale=sharp"};
  EXPECT_TRUE(platform::window::ReadCommandLine(2, sharp, options, problem));
  EXPECT_EQ(options.scaling, Scaling::Sharp);
  const char* none[] = {"MORVANT"};
  // No argument is no error, and the scaling stays as it was.
  EXPECT_TRUE(platform::window::ReadCommandLine(1, none, options, problem));
  const char* bad[] = {"MORVANT", "--scale=huge"};
  EXPECT_FALSE(platform::window::ReadCommandLine(2, bad, options, problem));
  EXPECT_EQ(problem, "--scale is sharp, integer or nearest, not \"huge\"");
  const char* unknown[] = {"MORVANT", "-h"};
  EXPECT_FALSE(platform::window::ReadCommandLine(2, unknown, options, problem));
  // Neither refused command line has changed the scaling set by the good one.
  EXPECT_EQ(options.scaling, Scaling::Sharp);
}

}  // namespace
