// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/devices/sprites/sprite_set.h"
#include "platform/lamp_look.h"
#include "view_fixture.h"
#include "support/case_name.h"

namespace morvant {
namespace {

using testing::ViewTest;

// These must equal the dirCodeRight and dirCodeLeft values that ViewTest stores in the shared
// state, because the scroll calls take the same codes.
constexpr int kRight = 1, kLeft = 2;

struct Action {
  enum Kind { kStep, kPage, kJump } kind;
  // For a jump the column may lie outside the schematic, as -30 does in one case; ScrollTo limits
  // it.
  int arg;  // direction code, or the column to jump to
  int repeat = 1;
};

Action StepRight(int n = 1) {
  return {Action::kStep, kRight, n};
}
Action StepLeft(int n = 1) {
  return {Action::kStep, kLeft, n};
}
Action PageRight() {
  return {Action::kPage, kRight};
}
Action PageLeft() {
  return {Action::kPage, kLeft};
}
Action Jump(int column) {
  return {Action::kJump, column};
}

struct ScrollCase {
  std::string name;
  std::vector<Action> actions;
  // The column is 20 * page + shift. The base is the schematic page at which the loaded picture
  // starts: 0, 6 or 12.
  int column, page, shift, base;
};

class ScrollTest : public testing::ViewTest, public ::testing::WithParamInterface<ScrollCase> {
 protected:
  void Run(const Action& a) {
    for (int i = 0; i < a.repeat; ++i) {
      switch (a.kind) {
        case Action::kStep:
          ScrollStep(g(), a.arg);
          break;
        case Action::kPage:
          ScrollPage(g(), a.arg);
          break;
        case Action::kJump:
          ScrollTo(g(), static_cast<int16_t>(a.arg));
          break;
      }
    }
  }
};

// Wherever the view ends up, the bookkeeping agrees with itself, the slots hold the pages
// it says, the window shows the columns it says, and the marker is over them.
TEST_P(ScrollTest, EndsWhereExpectedWithSlotsWindowAndMarkerInStep) {
  // The marker is an inversion of the bar, so one that a scroll failed to take away, or inverted
  // twice, shows up as wrong pixels in ExpectMarker at the end.
  MarkView(g());
  for (const Action& a : GetParam().actions) Run(a);
  ExpectView(GetParam().column, GetParam().page, GetParam().shift, GetParam().base);
  ExpectSlotsHoldTheirPages();
  ExpectWindowShowsTheView();
  ExpectMarker(true);
}

// A step is 2 columns and a page 80, limited to 0..400. From 100, 30 steps reach 160, which is
// page 7 with shift 20. The six slots then need pages 7 to 12, and page 12 is not in the first
// picture, so the base becomes 6. At 400 the page stays at its maximum of 18 and the shift grows
// to 40. The odd starts overshoot and are held at the limit: 141 - 142 gives 0, and 301 + 100
// gives 400.
INSTANTIATE_TEST_SUITE_P(
    Views, ScrollTest,
    ::testing::Values(
        ScrollCase{"StepLeftAt0", {StepLeft()}, 0, 0, 0, 0},
        ScrollCase{"StepRightAt400", {Jump(400), StepRight()}, 400, 18, 40, 12},
        ScrollCase{"PageLeftFrom50", {Jump(50), PageLeft()}, 0, 0, 0, 0},
        ScrollCase{"PageRightFrom350", {Jump(350), PageRight()}, 400, 18, 40, 12},
        ScrollCase{"PageRightFrom0", {PageRight()}, 80, 3, 20, 0},
        ScrollCase{"StepOnto140ShiftsAPage", {Jump(100), StepRight(20)}, 140, 6, 20, 0},
        ScrollCase{"OnTo160LoadsTheSecondPicture", {Jump(100), StepRight(30)}, 160, 7, 20, 6},
        ScrollCase{
            "BackTo120LoadsTheFirst", {Jump(100), StepRight(30), StepLeft(20)}, 120, 5, 20, 0},
        ScrollCase{"IntoTheThirdAtPage13", {Jump(200), StepRight(40)}, 280, 13, 20, 12},
        ScrollCase{
            "BackIntoTheSecondAtPage11", {Jump(200), StepRight(40), StepLeft(40)}, 200, 9, 20, 6},
        ScrollCase{"JumpTo130", {Jump(130)}, 130, 6, 10, 6},
        ScrollCase{"JumpBelow0", {Jump(60), Jump(-30)}, 0, 0, 0, 0},
        ScrollCase{"JumpToAPageEdge", {Jump(240)}, 240, 11, 20, 6},
        ScrollCase{"OddColumnStepsDownTo0", {Jump(141), StepLeft(71)}, 0, 0, 0, 0},
        ScrollCase{"OddColumnStepsUpTo400", {Jump(301), StepRight(50)}, 400, 18, 40, 12}),
    [](const auto& info) { return info.param.name; });

// Marking and unmarking both work by inverting the same pixels, so the bar comes back only if the
// two strictly alternate over an unchanged column.
TEST_F(ViewTest, UnmarkingPutsTheBarBackAsItWas) {
  MarkView(g());
  ExpectMarker(true);
  UnmarkView(g());
  ExpectMarker(false);
  RemarkView(g());
  ExpectMarker(true);
}

TEST_F(ViewTest, TheMarkerMovesTwoOrThreePixelsAStep) {
  MarkView(g());
  // The steps end on columns 2, 4, 6 and 8, and 4/3 of these, rounded down, gives 2, 5, 8 and 10.
  // The rounding makes the moves uneven, so the marker's place has to be worked out from the
  // column and not by adding a fixed amount.
  for (int expected : {2, 5, 8, 10}) {
    ScrollStep(g(), kRight);
    EXPECT_EQ(g().s.scrollCol * 4 / 3, expected);
    ExpectMarker(true);
  }
}

TEST_F(ViewTest, AJumpLoadsThePictureEvenWhenItIsLoadedAlready) {
  ScrollTo(g(), 150);
  // Columns 150 and 130 both use the second picture. With its buffers zeroed, the slots can match
  // the schematic again only if the jump reads the file anew. The altered signal 33 going back to
  // 1 shows that the signals are set again as well.
  for (auto& buffer : g().dev.pictureBuffer) std::fill(buffer.begin(), buffer.end(), 0);
  g().s.sigAspect[33] = 3;
  ScrollTo(g(), 130);
  ExpectView(130, 6, 10, 6);
  ExpectSlotsHoldTheirPages();
  EXPECT_EQ(g().s.sigAspect[33], 1);
}

TEST_F(ViewTest, StepsIntoTheNextPictureResetTheDistrictSignals) {
  ScrollTo(g(), 100);
  EXPECT_EQ(g().s.sigAspect[8], 1);
  // After 29 steps the view is at column 158, page 6 with shift 38, and the slots still need
  // nothing past page 11. The thirtieth step reaches 160 and moves on to page 7, which brings in
  // the second picture and its signal settings.
  for (int i = 0; i < 29; ++i) ScrollStep(g(), kRight);
  EXPECT_EQ(g().s.pictureBase, 0);
  EXPECT_EQ(g().s.sigAspect[33], 3);
  ScrollStep(g(), kRight);
  EXPECT_EQ(g().s.pictureBase, 6);
  EXPECT_EQ(g().s.sigAspect[8], 3);
  EXPECT_EQ(g().s.sigAspect[33], 1);
  EXPECT_EQ(g().s.segIndicator[8], g().s.sigCode[8]);
  EXPECT_EQ(g().s.segIndicator[33], 0);
}

TEST_F(ViewTest, MarkingSetsTheFollowMargins) {
  // The margin counts in units of 8 columns, so 3 means 24. From column 200 the limits are 200 +
  // 24 = 224 on the left and 200 + 80 - 24 = 256 on the right.
  g().s.scrollMargin = 3;
  ScrollTo(g(), 200);
  EXPECT_EQ(g().ops.followLeft, 224);
  EXPECT_EQ(g().ops.followRight, 256);
}

struct FollowCase {
  int direction, x, column;
};

class FollowTest : public testing::ViewTest, public ::testing::WithParamInterface<FollowCase> {};

// From column 200 with a margin of 8 columns: the leading end may move between 208 and
// 280 going left, between 200 and 272 going right; beyond, the view jumps to put it at
// the margin.
TEST_P(FollowTest, TheViewJumpsOnlyWhenTheLeadingEndLeavesItsPart) {
  // The jump also sets the follow limits that KeepInView works with: 208 and 272 for the fixture's
  // margin of 1.
  ScrollTo(g(), 200);
  KeepInView(g(), static_cast<int16_t>(GetParam().x), GetParam().direction);
  EXPECT_EQ(g().s.scrollCol, GetParam().column);
  ExpectWindowShowsTheView();
}

// Going left, the new column is x - 8: 207 gives 199 and 281 gives 273. Going right it is x - 72:
// 273 gives 201 and 199 gives 127. Results beyond the ends are limited, so 5 - 8 becomes 0 and 475
// - 72 = 403 becomes 400. The values 208, 280, 200 and 272 are the last that leave the view alone.
INSTANTIATE_TEST_SUITE_P(Margins, FollowTest,
                         ::testing::Values(FollowCase{kLeft, 208, 200}, FollowCase{kLeft, 207, 199},
                                           FollowCase{kLeft, 280, 200}, FollowCase{kLeft, 281, 273},
                                           FollowCase{kLeft, 5, 0}, FollowCase{kRight, 272, 200},
                                           FollowCase{kRight, 273, 201},
                                           FollowCase{kRight, 200, 200},
                                           FollowCase{kRight, 199, 127},
                                           FollowCase{kRight, 475, 400}),
    [](const auto& info) { return testing::CaseName((info.param.direction == kLeft ? "left to " : "right to ") + std::to_string(info.param.x)); });

struct SignalCase {
  int picture;
  int aspect8, aspect33, aspect34, aspect35;
};

class DistrictTest : public testing::ViewTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(DistrictTest, LoadingAPictureSetsTheBoundarySignals) {
  const SignalCase& c = GetParam();
  // The fixture starts these four signals at aspect 2, which no case expects, so a signal that is
  // passed over fails the test.
  LoadPicture(g(), static_cast<int16_t>(c.picture));
  const SharedState& s = g().s;
  EXPECT_EQ(s.pictureBase, 6 * (c.picture - 1));
  const int signals[] = {8, 33, 34, 35};
  const int aspects[] = {c.aspect8, c.aspect33, c.aspect34, c.aspect35};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.sigAspect[signals[i]], aspects[i]) << signals[i];
    // The indicator has to follow the aspect: it holds the signal's code at aspect 3 and 0 at
    // aspect 1.
    EXPECT_EQ(s.segIndicator[signals[i]], aspects[i] == 3 ? s.sigCode[signals[i]] : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, DistrictTest,
                         ::testing::Values(SignalCase{1, 1, 3, 3, 3}, SignalCase{2, 3, 1, 1, 3},
                                           SignalCase{3, 3, 3, 3, 1}),
    [](const auto& info) { return testing::CaseName("picture " + std::to_string(info.param.picture)); });

// A small scene on level track: the engine with a car coupled to its right, a switch and
// a signal lamp, all in the first page of the view.
class SceneTest : public testing::ViewTest {
 protected:
  // Segment i lies at column 10 + 2i, so the engine on 1 is at column 12, the coupling on 3 at 16
  // and the car on 5 at 20. Segment and switch positions are in byte columns, but sigX is in
  // pixels, hence 8 * 62.
  SceneTest() {
    SharedState& s = g().s;
    for (int i = 1; i <= 12; ++i) {
      s.segX[i] = static_cast<int16_t>(10 + 2 * i);
      s.segY[i] = 100;
      s.segLeft[i] = static_cast<int16_t>(i - 1);
      s.segRight[i] = static_cast<int16_t>(i == 12 ? 0 : i + 1);
    }
    s.vehSegment[kEngine] = 1;
    s.segOccupant[1] = kEngine;
    s.vehSegment[3] = 5;
    s.segOccupant[5] = 3;
    s.segCoupling[3] = 1;
    s.switchCount = 1;
    s.swState[1] = 42;
    s.swHitX[1] = 50;
    s.swHitY[1] = 132;
    s.sigAspect[1] = 1;
    s.sigX[1] = 8 * 62;
    s.sigY[1] = 60;
  }

  // The window as it should look: the schematic with the pictures painted over it in
  // the order the scene draws them.
  std::vector<int> ExpectedWindow() {
    std::vector<int> window(640 * 200);
    for (int line = 0; line < 200; ++line)
      for (int x = 0; x < 640; ++x) {
        int colour = 0;
        // Plane k supplies bit 3 - k of the colour, and the leftmost pixel of a byte is its
        // highest bit. The view is at column 0, so x / 8 is the schematic column as it stands.
        for (int k = 0; k < 4; ++k)
          colour |= ((testing::SchematicByte(k, line, x / 8) >> (7 - x % 8)) & 1) << (3 - k);
        window[line * 640 + x] = colour;
      }
    auto paint = [&](int n, int column, int line) {
      const sprites::Picture& pic = sprites::Get(n);
      for (int py = 0; py < pic.rows; ++py)
        for (int px = 0; px < pic.width; ++px) {
          const int x = 8 * (column + pic.columnOffset) + px, y = line + pic.lineOffset + py;
          // Transparent pixels keep what was painted before. The bounds test matters for x as well
          // as y, since a pixel past the right edge would otherwise land on the next line of the
          // vector.
          if (pic.Pixel(px, py) != sprites::kTransparent && x >= 0 && x < 640 && y >= 0 && y < 200)
            window[y * 640 + x] = pic.Pixel(px, py);
        }
    };
    // The order decides which picture wins where two overlap: switch, signal, coupler, then the
    // vehicles. The lines come from the positions in the constructor: 132 - 12 for the switch, 60
    // - 2 for the signal and 100 - 12 for the coupler and vehicles. Car 3 is picture 13 and the
    // engine picture 10.
    paint(42, 50, 120);
    paint(1, 62, 58);
    paint(9, 16, 88);
    paint(13, 20, 88);
    paint(10, 12, 88);
    return window;
  }
};

TEST_F(SceneTest, DrawsSwitchesSignalsCouplersAndVehiclesAndShowsTheWindow) {
  DrawScene(g());
  const std::vector<int> expected = ExpectedWindow();
  for (int line = 0; line < 200; ++line)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(g().p.video.Pixel(x, 168 + line), expected[line * 640 + x]) << x << "," << line;
}

TEST_F(SceneTest, ErasingLeavesOnlyTheSignalLampOverThePicture) {
  DrawScene(g());
  EraseScene(g());
  // This compares the working pages, not the screen, over all six slots of 20 columns, so
  // leftovers to the right of the 80-column window are found too.
  for (int k = 0; k < 4; ++k)
    for (int line = 0; line < 200; ++line)
      for (int c = 0; c < 120; ++c) {
        const bool lamp = line >= 58 && line < 63 && c == 62;
        if (lamp) continue;
        ASSERT_EQ(testing::WorkByte(g(), k, line, c), testing::SchematicByte(k, line, c))
            << line << "," << c;
      }
}

// The player's choice of lamps shows on the operating screen at its next pass, not only
// when something else makes it draw the scene.
TEST_F(SceneTest, AnotherLampLookRedrawsTheSceneOnceWithIt) {
  DrawScene(g());
  // DrawScene has already noted the look it used, so with no change since then there is nothing to
  // redraw.
  EXPECT_FALSE(RedrawIfLampLookChanged(g()));
  platform::SetSignalShapes(false);
  const bool redrew = RedrawIfLampLookChanged(g());
  const bool again = RedrawIfLampLookChanged(g());
  std::vector<int> shown(640 * 200);
  for (int line = 0; line < 200; ++line)
    for (int x = 0; x < 640; ++x) shown[line * 640 + x] = g().p.video.Pixel(x, 168 + line);
  // The look is a setting of the whole process and not of this game, so the shapes are put back
  // before the checks. The pixels were copied first, so the checks still see the scene drawn with
  // the plain lamps.
  platform::SetSignalShapes(true);
  EXPECT_TRUE(redrew);
  EXPECT_FALSE(again);
  // The clear lamp at column 62, line 58, as the plain set draws it.
  const sprites::Picture& plain = sprites::Get(1, sprites::LampSet::kPlain);
  const sprites::Picture& shapes = sprites::Get(1, sprites::LampSet::kShapes);
  int differ = 0;
  for (int py = 0; py < plain.rows; ++py)
    for (int px = 0; px < plain.width; ++px) {
      // Where the plain lamp is transparent the schematic shows through, so those pixels say
      // nothing about the look and are left out of both the comparison and the count.
      if (plain.Pixel(px, py) == sprites::kTransparent) continue;
      const int x = 8 * (62 + plain.columnOffset) + px, y = 58 + plain.lineOffset + py;
      EXPECT_EQ(shown[y * 640 + x], plain.Pixel(px, py)) << px << "," << py;
      differ += shapes.Pixel(px, py) != plain.Pixel(px, py);
    }
  EXPECT_GT(differ, 0) << "the two looks must differ for this to show anything";
}

}  // namespace
}  // namespace morvant
