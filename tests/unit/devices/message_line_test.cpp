// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/devices/message_line.h"

#include <gtest/gtest.h>

#include <string>

#include "game/shell/clock_tick.h"
#include "support/test_host.h"
#include "support/case_name.h"

namespace morvant {
namespace {

struct CentringCase {
  int length;
  int pad;
};

class CentringTest : public ::testing::TestWithParam<CentringCase> {};

TEST_P(CentringTest, PadsWithEqualBlanksOnBothSides) {
  testing::TestGame tg;
  SharedState& s = tg.g().s;
  const std::string text(GetParam().length, 'X');
  s.msgText = text;
  ShowMessage(tg.g(), 4);
  const std::string blanks(GetParam().pad, ' ');
  EXPECT_EQ(s.msgText, blanks + text + blanks + '\0');
  EXPECT_EQ(s.textX, 1);
  EXPECT_EQ(s.textY, 455);
  EXPECT_EQ(s.textBg, 1);
  EXPECT_EQ(s.textFg, 7);
  EXPECT_EQ(s.textFlag, 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, CentringTest,
                         ::testing::Values(CentringCase{34, 22}, CentringCase{51, 14},
                                           CentringCase{0, 39}, CentringCase{79, 0}),
    [](const auto& info) { return testing::CaseName("length " + std::to_string(info.param.length)); });

TEST(ShowMessage, KindsSetTheirColoursAndTheDefaultPrompt) {
  testing::TestGame tg;
  SharedState& s = tg.g().s;
  s.msgText = "ALERT";
  ShowMessage(tg.g(), 1);
  EXPECT_EQ(s.textFg, 15);
  ShowMessage(tg.g(), 3);
  EXPECT_EQ(s.textFg, 7);
  EXPECT_EQ(s.msgText, std::string(14, ' ') +
                           "SELECT ACTION WITH BUTTONS, KEYS OR POINTING DEVICE" +
                           std::string(14, ' ') + '\0');
  // The prompt is drawn double height on the message line: row 455 and 474 both carry it.
  EXPECT_NE(tg.platform.video.Pixel(8 * 15 + 1, 455 + 18), 1);
}

TEST(ShowMessage, PositionedTextKeepsThePlaceAndDropsTheDoubleHeight) {
  testing::TestGame tg;
  SharedState& s = tg.g().s;
  s.msgText = std::string("12:00 PM") + '\0';
  s.textX = 71;
  s.textY = 94;
  s.textFg = 7;
  s.textBg = 1;
  s.textFlag = 1;
  ShowMessage(tg.g(), 2);
  EXPECT_EQ(s.textX, 71);
  EXPECT_EQ(s.textY, 94);
  EXPECT_EQ(s.textFlag, 0);
  EXPECT_EQ(s.msgText, std::string("12:00 PM") + '\0');
}

TEST(ShowMessage, OutsideATickTheClockEventIsEnabledAfterwards) {
  testing::TestGame tg;
  tg.platform.DisableClockEvent();
  tg.g().s.msgText = "HELLO";
  ShowMessage(tg.g(), 4);
  EXPECT_EQ(tg.platform.clockEvent.state(), platform::ClockEvent::State::Enabled);
  // Inside a tick it is left alone.
  tg.platform.SuspendClockEvent();
  tg.g().s.clockBusy = -1;
  ShowMessage(tg.g(), 4);
  EXPECT_EQ(tg.platform.clockEvent.state(), platform::ClockEvent::State::Suspended);
}

// The ordinary way out of a clock tick leaves clockBusy set, so from the first tick on the
// message line leaves the clock event to the operations' own suspend and resume.
TEST(ShowMessage, AfterTheFirstClockTickTheClockEventIsLeftAlone) {
  testing::TestGame tg;
  SharedState& s = tg.g().s;
  s.clockHour = 9;
  s.clockOn = -1;
  tg.g().shell.clockAmPm = " AM";
  tg.g().shell.clockHour12 = 9;
  ClockTick(tg.g());
  tg.platform.SuspendClockEvent();
  s.msgText = "HELLO";
  ShowMessage(tg.g(), kMessageInformation);
  EXPECT_EQ(tg.platform.clockEvent.state(), platform::ClockEvent::State::Suspended);
}

}  // namespace
}  // namespace morvant
