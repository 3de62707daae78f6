// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/shell/main_menu.h"

#include <gtest/gtest.h>

#include "game/devices/pointer.h"
#include "support/test_host.h"

namespace morvant {
namespace {

// Feeds MainMenu scripted keys and pointer presses and checks the number it hands back, then the
// pixels it drew. Input has to be queued on the host before Choose runs, because the menu keeps
// waiting until something counts as a choice. AtIdle steps supply input during that wait.
class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int16_t request = 0, value = 0;
    PointerRequest(tg.g(), request, value);
    tg.g().s.mousePresent = request;
  }
  int16_t Choose() {
    int16_t result = 0;
    MainMenu(tg.g(), result);
    return result;
  }
  testing::TestGame tg;
};

TEST_F(MainMenuTest, KeysChooseInEitherCaseAndEscContinues) {
  const struct {
    uint8_t key;
    int16_t result;
  } cases[] = {{'n', 1}, {'C', 2}, {'a', 3}, {'s', 4}, {'R', 5},
               {'o', 6}, {'w', 7}, {'H', 8}, {'q', 9}, {27, 2}};
  for (const auto& c : cases) {
    tg.host.Key('x');  // not a choice: the menu keeps waiting
    tg.host.Key(c.key);
    EXPECT_EQ(Choose(), c.result) << c.key;
  }
}

TEST_F(MainMenuTest, PointerBandsOfTwentyRowsFrom183) {
  // The result is (y - 183) / 20 + 1 in whole numbers: 202 gives 1, 203 gives 2, and 363 gives 10,
  // one past the nine the keys reach.
  const struct {
    int y;
    int16_t result;
  } cases[] = {{183, 1}, {202, 1}, {203, 2}, {343, 9}, {362, 9}, {363, 10}, {366, 10}};
  for (const auto& c : cases) {
    tg.host.AtIdle([&] { tg.host.Pointer(140, c.y, 1); });
    EXPECT_EQ(Choose(), c.result) << c.y;
    // Lets the button up so the next case begins with a new press.
    tg.host.Pointer(140, c.y, 0);
  }
}

TEST_F(MainMenuTest, PressesOutsideTheColumnOrAbove183AreNoChoice) {
  for (auto [x, y] : {std::pair{129, 200}, std::pair{151, 200}, std::pair{140, 182}}) {
    tg.host.AtIdle([&, x = x, y = y] { tg.host.Pointer(x, y, 1); });
    tg.host.AtIdle([&, x = x, y = y] { tg.host.Pointer(x, y, 0); });
  }
  // Ends the wait; a press wrongly taken at row 200 would have returned 1, not 9.
  tg.host.AtIdle([&] { tg.host.Key('q'); });
  EXPECT_EQ(Choose(), 9);
}

TEST_F(MainMenuTest, ThePointerWinsOverAKeyReadInTheSamePass) {
  // Both inputs are waiting before the menu starts; q alone would give 9, row 190 gives 1.
  tg.host.Key('q');
  tg.host.Pointer(140, 190, 1);
  EXPECT_EQ(Choose(), 1);
}

TEST_F(MainMenuTest, DrawsThePanelAndLeavesTheClockEventOff) {
  tg.host.Key('c');
  Choose();
  const platform::Video& v = tg.platform.video;
  EXPECT_EQ(v.Pixel(115, 300), 7);   // panel
  EXPECT_EQ(v.Pixel(110, 300), 0);   // its frame
  EXPECT_EQ(v.Pixel(60, 300), 1);    // the window around it
  EXPECT_EQ(v.Pixel(140, 200), 11);  // a button face
  EXPECT_EQ(tg.platform.clockEvent.state(), platform::ClockEvent::State::Off);
}

}  // namespace
}  // namespace morvant
