#include "game/shell/clock_tick.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_host.h"

namespace morvant {
namespace {

class ClockTickTest : public ::testing::Test {
 protected:
  void At(int hour, int minute, const char* amPm, int hour12) {
    SharedState& s = tg.g().s;
    s.clockHour = static_cast<int16_t>(hour);
    s.clockMinute = static_cast<int16_t>(minute);
    s.clockOn = -1;
    tg.g().shell.clockAmPm = amPm;
    tg.g().shell.clockHour12 = static_cast<int16_t>(hour12);
  }
  testing::TestGame tg;
};

TEST_F(ClockTickTest, TwelveHourDialAcrossNoonAndOne) {
  const struct {
    int hour, minute;
    const char* amPm;
    int hour12;
    const char* shown;
  } cases[] = {{6, 0, " AM", 6, "06:01 AM"},
               {11, 59, " AM", 11, "12:00 PM"},
               {12, 59, " PM", 12, "01:00 PM"},
               {9, 9, " AM", 9, "09:10 AM"}};
  for (const auto& c : cases) {
    At(c.hour, c.minute, c.amPm, c.hour12);
    ClockTick(tg.g());
    EXPECT_EQ(tg.g().s.msgText, std::string(c.shown) + '\0') << c.shown;
    EXPECT_EQ(tg.g().s.clockBusy, -1);  // the ordinary return leaves it set
  }
}

TEST_F(ClockTickTest, StoppedClockShowsStoppedAndDoesNotAdvance) {
  At(10, 30, " AM", 10);
  tg.g().s.clockOn = 0;
  ClockTick(tg.g());
  EXPECT_EQ(tg.g().s.msgText, std::string(".STOPPED") + '\0');
  EXPECT_EQ(tg.g().s.clockMinute, 30);
}

TEST_F(ClockTickTest, SixPmEndsTheDayAndCancelsTheCredits) {
  At(17, 59, " PM", 5);
  SharedState& s = tg.g().s;
  s.creditPoints = 400;
  s.penaltyPoints = 20;
  ClockTick(tg.g());
  EXPECT_EQ(s.assignmentOver, -1);
  EXPECT_EQ(s.clockOn, 0);
  EXPECT_EQ(s.penaltyPoints, 400);
  EXPECT_EQ(s.clockBusy, 0);
  EXPECT_NE(s.msgText.find("SORRY... THE DAY IS OVER. YOUR TIME IS UP"), std::string::npos);
  // Later ticks do nothing at all.
  s.msgText = "UNCHANGED";
  ClockTick(tg.g());
  EXPECT_EQ(s.msgText, "UNCHANGED");
  EXPECT_EQ(s.clockMinute, 0);
}

}  // namespace
}  // namespace morvant
