// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/input/command_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/devices/pointer.h"
#include "platform/keyboard.h"
#include "platform/pacing.h"
#include "support/test_host.h"

namespace morvant {
namespace {

using testing::TestGame;
namespace key = platform::key;

// Top pixel row of the buttons.
constexpr int kRowY = 416;
constexpr int kFace = 11, kOutline = 0, kLabel = 4;
// One-byte strings that come back in place of a key when the pointer was used: this one for a
// press that chose a button, the next for a press on the schematic.
const std::string kButtonChoice(1, '\x01');
const std::string kSchematicPress(1, '\x02');
constexpr int kLeft = 1, kRight = 2, kMiddle = 4;

// Left edge of a button, counted from 1. Faces are 45 pixels wide and 49 apart: button 1 covers 3
// to 47, button 2 starts at 52 and button 13 at 591.
int ButtonX(int button) {
  return 3 + 49 * (button - 1);
}
// The braces build the string from two characters, so the leading zero is kept.
std::string Ext(uint8_t scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

struct Given {
  std::string key;
  int16_t cmd = -1, x = -7, y = -7;  // what the routine must overwrite, or leave
};

// A game with the button row as the frame picture shows it: grey faces, each with a
// small label, on a dark band.
struct Bench {
  // Draws the row before the first command call. The faces must be there already, because the
  // checks tell an outline or a pressed look from the face and label colours around it.
  Bench() {
    platform::Graphics& gr = t.platform.graphics;
    gr.FilledBox(0, 368, 639, 447, 1);
    for (int b = 1; b <= 13; ++b) {
      const int x = ButtonX(b);
      gr.FilledBox(x, kRowY, x + 44, kRowY + 31, kFace);
      gr.FilledBox(x + 10, kRowY + 10, x + 14, kRowY + 14, kLabel);
    }
    g().s.speedDelay = 5;
  }
  Game& g() { return t.g(); }
  const platform::Video& video() { return t.platform.video; }
  // The request number goes in by reference and is replaced by the answer, which is then stored as
  // the game's sign that a mouse is present. Tests that skip this call run on the keyboard alone.
  void EnableMouse() {
    int16_t request = 0, value = 0;
    PointerRequest(g(), request, value);
    g().s.mousePresent = request;
  }
  // A new Given for each call, so its marker values show what this call wrote and nothing from an
  // earlier one.
  Given Get() {
    Given r;
    GetCommand(g(), r.key, r.cmd, r.x, r.y);
    return r;
  }
  TestGame t;
};

// The selection outline of `button`: how many of its pixels have `colour`.
int OutlinePixels(const platform::Video& v, int button, int colour) {
  // The outline runs 4 pixels inside the face: 37 columns wide, from row 420 to row 443. The label
  // lies wholly within it and does not disturb the count.
  const int x1 = ButtonX(button) + 4, x2 = x1 + 36, y1 = kRowY + 4, y2 = kRowY + 27;
  int n = 0;
  for (int x = x1; x <= x2; ++x) n += (v.Pixel(x, y1) == colour) + (v.Pixel(x, y2) == colour);
  // Starts one row down and stops one short, so the corners, already counted with the horizontal
  // sides, are not counted twice.
  for (int y = y1 + 1; y < y2; ++y) n += (v.Pixel(x1, y) == colour) + (v.Pixel(x2, y) == colour);
  return n;
}
// Two sides of 37 and two of 22 pixels, 118 in all.
constexpr int kOutlineLength = 2 * 37 + 2 * 22;

// Dashed: about half the outline black, the rest still the face.
bool Outlined(const platform::Video& v, int button) {
  const int black = OutlinePixels(v, button, kOutline);
  // Of 118 pixels, 40 to 77 must be black. Together with those in the face colour they must make
  // up the full length, so a stray third colour fails as well.
  return black > kOutlineLength / 3 && black < 2 * kOutlineLength / 3 &&
         black + OutlinePixels(v, button, kFace) == kOutlineLength;
}
bool Plain(const platform::Video& v, int button) {
  return OutlinePixels(v, button, kFace) == kOutlineLength;
}
// Samples five pixels of the border: colour 12 near the left and top edges, 15 near the right and
// bottom.
bool LooksPressed(const platform::Video& v, int button) {
  const int x = ButtonX(button), y = kRowY;
  return v.Pixel(x + 1, y + 1) == 12 && v.Pixel(x + 2, y + 20) == 12 &&
         v.Pixel(x + 43, y + 1) == 15 && v.Pixel(x + 3, y + 28) == 15 &&
         v.Pixel(x + 42, y + 29) == 15;
}

TEST(CommandInput, FirstCallOutlinesButtonOneAndGivesNothing) {
  Bench b;
  const Given r = b.Get();
  EXPECT_EQ(r.key, "");
  // The marker -1 has been replaced: with nothing to report the command is set to 0.
  EXPECT_EQ(r.cmd, 0);
  EXPECT_EQ(r.x, -7);  // no pointer press: the position is left alone
  EXPECT_TRUE(b.g().input.inputReady);
  EXPECT_TRUE(Outlined(b.video(), 1));
  for (int k = 2; k <= 13; ++k) EXPECT_TRUE(Plain(b.video(), k)) << k;
  EXPECT_FALSE(b.g().input.buttonPressed);
}

TEST(CommandInput, EveryCommandKeySelectsAndPressesItsButton) {
  struct Case {
    uint8_t ch, scan;
    std::string key;
    int16_t cmd;
  };
  // The extended keys' scan codes are letters themselves ("\0s" is Ctrl+Left): they
  // must come back exactly as delivered.
  const Case cases[] = {
      {0, key::kCtrlLeft, Ext(key::kCtrlLeft), 1},
      {0, key::kAltLeft, Ext(key::kAltLeft), 2},
      {0, key::kAltRight, Ext(key::kAltRight), 3},
      {0, key::kCtrlRight, Ext(key::kCtrlRight), 4},
      {'S', 0, "S", 5},
      {'s', 0, "S", 5},
      {'G', 0, "G", 6},
      {'g', 0, "G", 6},
      {'C', 0, "C", 7},
      {'c', 0, "C", 7},
      {'D', 0, "D", 8},
      {'d', 0, "D", 8},
      {0, key::kLeft, Ext(key::kLeft), 9},
      {0, key::kRight, Ext(key::kRight), 10},
      {'H', 0, "H", 11},
      {'h', 0, "H", 11},
      {'W', 0, "W", 11},
      {'w', 0, "W", 11},
      {'A', 0, "A", 12},
      {'a', 0, "A", 12},
      {'M', 0, "M", 13},
      {'m', 0, "M", 13},
  };
  // Each case gets a new game, so the outline starts from button 1 every time.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.key));
    Bench b;
    b.t.host.Key(c.ch, c.scan);
    const Given r = b.Get();
    // Letters come back in upper case whichever way they were typed. H and W both give command 11,
    // so the key is what tells them apart.
    EXPECT_EQ(r.key, c.key);
    EXPECT_EQ(r.cmd, c.cmd);
    // Commands count from 1 and the highlight index from 0.
    EXPECT_EQ(b.g().input.highlightIndex, c.cmd - 1);
    EXPECT_EQ(b.g().input.highlightX, ButtonX(c.cmd));
    EXPECT_TRUE(b.g().input.buttonPressed);
    EXPECT_TRUE(LooksPressed(b.video(), c.cmd));
    // For command 1 the outline has nowhere else to go, so there is no former button to check.
    if (c.cmd != 1) {
      EXPECT_TRUE(Plain(b.video(), 1));  // the outline left button 1
    }
  }
}

TEST(CommandInput, KeysThatAreNoCommandAreThrownAway) {
  Bench b;
  for (char ch : std::string("xQ5\x1b ")) b.t.host.Key(static_cast<uint8_t>(ch));
  b.t.host.Key(0, key::kUp);
  b.t.host.Key('g');
  // One call works through all six useless keys and stops at the 'g' behind them.
  Given r = b.Get();
  EXPECT_EQ(r.key, "G");
  EXPECT_EQ(r.cmd, 6);

  b.t.host.Key('z');
  b.t.host.Key(0, key::kPgDn);
  r = b.Get();
  // When the queue holds no command key, the call gives an empty key and 0, the outline stays on
  // button 6 and the pressed look of the last call is taken back.
  EXPECT_EQ(r.key, "");
  EXPECT_EQ(r.cmd, 0);
  EXPECT_FALSE(b.g().input.buttonPressed);
  EXPECT_EQ(b.g().input.highlightIndex, 5);
  EXPECT_TRUE(Outlined(b.video(), 6));
}

TEST(CommandInput, TabAndShiftTabMoveTheOutlineAndWrap) {
  Bench b;
  struct Step {
    bool shift;
    int16_t button;
  };
  // From button 1 back to 13, forward over the end to 1 and 2, back over the start.
  const Step steps[] = {{true, 13}, {true, 12}, {false, 13}, {false, 1},
                        {false, 2}, {true, 1},  {true, 13}};
  // The button that had the outline before the step; the step must wipe it there.
  int16_t before = 1;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.button);
    if (s.shift) {
      b.t.host.Key(0, key::kShiftTab);
    } else {
      b.t.host.Key(key::kTab);
    }
    const Given r = b.Get();
    EXPECT_EQ(r.key, "");
    // A move of the outline reports the new button although the key is empty, so a command number
    // alone does not mean that a button was pressed.
    EXPECT_EQ(r.cmd, s.button);
    EXPECT_EQ(b.g().input.highlightIndex, s.button - 1);
    EXPECT_FALSE(b.g().input.buttonPressed);
    EXPECT_TRUE(Outlined(b.video(), s.button));
    EXPECT_TRUE(Plain(b.video(), before));
    EXPECT_FALSE(LooksPressed(b.video(), s.button));
    before = s.button;
  }
}

TEST(CommandInput, EnterGivesTheHighlightedButtonWithoutMovingIt) {
  Bench b;
  b.t.host.Key(key::kTab);
  b.t.host.Key(key::kTab);
  // Each call takes one Tab, which brings the outline from button 1 to 2 and then to 3.
  b.Get();
  b.Get();
  b.t.host.Key(key::kEnter);
  const Given r = b.Get();
  EXPECT_EQ(r.key, "\r");
  EXPECT_EQ(r.cmd, 3);
  EXPECT_EQ(b.g().input.highlightIndex, 2);
  EXPECT_TRUE(LooksPressed(b.video(), 3));
}

TEST(CommandInput, PressedLookLastsUntilTheNextCallThenTheButtonIsRestored) {
  Bench b;
  const platform::Video& v = b.video();
  const int x = ButtonX(4), y = kRowY;
  // The whole face, 45 * 32 pixels, kept before any call has drawn an outline on it.
  std::vector<int> before;
  for (int py = y; py <= y + 31; ++py) {
    for (int px = x; px <= x + 44; ++px) before.push_back(v.Pixel(px, py));
  }

  b.t.host.Key(0, key::kCtrlRight);
  ASSERT_EQ(b.Get().cmd, 4);
  EXPECT_TRUE(LooksPressed(v, 4));
  // The face with its label moved one pixel right and down, and no outline on it.
  EXPECT_EQ(v.Pixel(x + 15, y + 15), kLabel);
  // The label covered x + 10 to x + 14. Moved by one it ends at x + 15, and its old corner shows
  // the face again.
  EXPECT_EQ(v.Pixel(x + 10, y + 10), kFace);
  EXPECT_EQ(OutlinePixels(v, 4, kOutline), 0);

  // No input is waiting, so what this call changes on the screen is the restoring alone.
  const Given r = b.Get();
  EXPECT_EQ(r.key, "");
  EXPECT_FALSE(b.g().input.buttonPressed);
  EXPECT_TRUE(Outlined(v, 4));
  int changed = 0;
  size_t i = 0;
  for (int py = y; py <= y + 31; ++py) {
    for (int px = x; px <= x + 44; ++px, ++i) {
      // The outline is drawn anew by the restoring call, so its pixels may differ from the copy.
      // They are the two rows from x + 4 to x + 40 and the two columns between them.
      const bool onOutline = (py == y + 4 || py == y + 27)
                                 ? (px >= x + 4 && px <= x + 40)
                                 : (py > y + 4 && py < y + 27) && (px == x + 4 || px == x + 40);
      // The index moves on with px in the loop header, skipped pixels included, which keeps it in
      // step with the copy.
      if (!onOutline && v.Pixel(px, py) != before[i]) ++changed;
    }
  }
  EXPECT_EQ(changed, 0);
}

TEST(CommandInput, PointerZones) {
  struct Case {
    int x, y;
    std::string key;
    int16_t cmd;
  };
  const Case cases[] = {
      // Columns across the row: 1 and 2 give button 1, a gap belongs to the button on its
      // left, 591 to 638 give button 13.
      {1, 430, kButtonChoice, 1},
      {2, 430, kButtonChoice, 1},
      {3, 430, kButtonChoice, 1},
      {47, 430, kButtonChoice, 1},
      {51, 430, kButtonChoice, 1},
      {52, 430, kButtonChoice, 2},
      {100, 430, kButtonChoice, 2},
      {590, 430, kButtonChoice, 12},
      {591, 430, kButtonChoice, 13},
      {638, 430, kButtonChoice, 13},
      // Rows: 416 to 450 the buttons, below that the message line at any column.
      {100, 416, kButtonChoice, 2},
      {100, 450, kButtonChoice, 2},
      {100, 451, kButtonChoice, 12},
      {1, 479, kButtonChoice, 12},
      {638, 460, kButtonChoice, 12},
      {100, 415, "", 0},
      // The schematic band is rows 171 to 349; around it nothing.
      {100, 170, "", 0},
      {100, 171, kSchematicPress, 0},
      {100, 349, kSchematicPress, 0},
      {100, 350, "", 0},
      {320, 5, "", 0},
      // The edge columns scroll, whatever the row.
      {0, 430, kButtonChoice, 2},
      {639, 430, kButtonChoice, 3},
      {0, 200, kButtonChoice, 2},
      {639, 100, kButtonChoice, 3},
      {0, 479, kButtonChoice, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Bench b;
    // With a delay of 0 a pointer choice brings no pause, which PauseAfterAPointerChoice covers on
    // its own.
    b.g().s.speedDelay = 0;
    b.EnableMouse();
    b.t.host.Pointer(c.x, c.y, kLeft);
    const Given r = b.Get();
    EXPECT_EQ(r.key, c.key);
    EXPECT_EQ(r.cmd, c.cmd);
    // The position is given for a press anywhere, even where the key comes back empty.
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
    // A press on the schematic is reported but pushes no button.
    EXPECT_EQ(b.g().input.buttonPressed, c.key == kButtonChoice);
    if (c.key == kButtonChoice) {
      EXPECT_EQ(b.g().input.highlightIndex, c.cmd - 1);
      EXPECT_TRUE(LooksPressed(b.video(), c.cmd));
    }
  }
}

TEST(CommandInput, PointerPressAndKeyInTheSameCall) {
  struct Case {
    int x, y;
    std::string key;
    int16_t cmd;
    // Set where the press itself chooses something. Such a press discards the waiting 's'; a press
    // that hits nothing lets it through as command 5.
    bool keyLost;
  };
  const Case cases[] = {
      {100, 100, "S", 5, false},
      {100, 170, "S", 5, false},
      {100, 380, "S", 5, false},
      {638, 415, "S", 5, false},
      {100, 430, kButtonChoice, 2, true},
      {100, 460, kButtonChoice, 12, true},
      {100, 200, kSchematicPress, 0, true},
      {0, 100, kButtonChoice, 2, true},
      {639, 460, kButtonChoice, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Bench b;
    b.g().s.speedDelay = 0;
    b.EnableMouse();
    b.t.host.Key('s');
    b.t.host.Pointer(c.x, c.y, kLeft);
    const Given r = b.Get();
    EXPECT_EQ(r.key, c.key);
    EXPECT_EQ(r.cmd, c.cmd);
    if (c.keyLost) {
      // The button is let go first, so a further press cannot be mistaken for the key. The empty
      // result then shows that the 's' was dropped, not kept for later.
      b.t.host.Pointer(c.x, c.y, 0);
      EXPECT_EQ(b.Get().key, "");
    }
  }
}

TEST(CommandInput, PauseAfterAPointerChoice) {
  struct Case {
    int16_t speedDelay;
    int x, buttons;
    double releaseAfter;  // pauses until the button is let go; 0: held throughout
    // Pauses expected for the press. The right button alone repeats the pause while held, up to
    // five; with the left or middle button there is one. The edge columns, and a delay of 0 or
    // below, give none.
    int pauses;
  };
  const Case cases[] = {
      {5, 100, kLeft, 0, 1},  {5, 100, kMiddle, 0, 1}, {5, 100, kLeft | kRight, 0, 1},
      {10, 100, kLeft, 0, 1}, {5, 100, kRight, 0, 5},  {5, 100, kRight, 1.5, 2},
      {5, 0, kLeft, 0, 0},    {5, 639, kRight, 0, 0},  {0, 100, kRight, 0, 0},
      {0, 100, kLeft, 0, 0},  {-2, 100, kLeft, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.speedDelay) + " " + std::to_string(c.x) + " " +
                 std::to_string(c.buttons) + " " + std::to_string(c.releaseAfter));
    Bench b;
    b.g().s.speedDelay = c.speedDelay;
    b.EnableMouse();
    b.Get();  // set up first, so only the press is timed
    // speedDelay cubed, a third of it: 41 rounds at 5, 333 at 10.
    const double cube = std::pow(c.speedDelay, 3);
    const double pause = (cube > 0 ? std::trunc(cube / 3) : 0) * platform::kRoundSeconds;
    const double t0 = b.t.host.Now();
    b.t.host.Pointer(c.x, 430, c.buttons);
    if (c.releaseAfter > 0) {
      // The release falls one and a half pauses in, so the second pause runs to its end and no
      // third one starts.
      b.t.host.ArriveAt(t0 + c.releaseAfter * pause);
      b.t.host.Pointer(c.x, 430, 0);
    }
    const Given r = b.Get();
    EXPECT_EQ(r.key, kButtonChoice);
    // Reads that find nothing new let a little time pass too; a pause at 5 is 0.14 s.
    EXPECT_NEAR(b.t.host.Now() - t0, c.pauses * pause, 0.065);
  }
}

}  // namespace
}  // namespace morvant
