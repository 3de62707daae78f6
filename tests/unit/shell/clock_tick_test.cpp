// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/shell/clock_tick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_text.h"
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


// The panel shows the cancelled credits at once, and the tick that the main loop runs
// while the clock event is off leaves the event off.
TEST_F(ClockTickTest, TheDayEndShowsTheCancelledCreditsAtOnceAndLeavesTheEventAlone) {
  At(17, 59, " PM", 5);
  SharedState& s = tg.g().s;
  s.creditPoints = 400;
  s.penaltyPoints = 20;
  tg.platform.RegisterClockEvent([] {});
  s.clockBusy = -1;
  ClockTick(tg.g());
  EXPECT_EQ(testing::ReadText(tg.platform.video, 75, 9, 4), "0400");
  EXPECT_EQ(testing::ReadText(tg.platform.video, 75, 23, 4), "0400");
  EXPECT_EQ(testing::ReadText(tg.platform.video, 75, 37, 4), "0000");
  EXPECT_EQ(tg.platform.clockEvent.state(), platform::ClockEvent::State::Off);
}

// The message line's text without the blanks that centre it.
std::string Unpadded(std::string text) {
  if (!text.empty() && text.back() == '\0') text.pop_back();
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The dispatcher ordered the main cleared and the crew has not reported: when the other
// train is overdue the tick reports its delay, charges 100 points, waits for A and looks
// again half an hour after the old due minute, counted from the hour of the report.
class LatenessTest : public ClockTickTest {
 protected:
  LatenessTest() {
    SharedState& s = tg.g().s;
    s.clearMainPending = -1;
    s.trainName = "EB-2";
    s.delayCount = 1;
    s.creditPoints = 300;
    s.penaltyPoints = 20;
  }
  // Acknowledges the next report, noting its text and the penalty figure on the panel
  // while the game waits.
  void AcknowledgeNoting() {
    tg.host.AtIdle([this] {
      reports.push_back(Unpadded(tg.g().s.msgText));
      panel.push_back(testing::ReadText(tg.platform.video, 75, 23, 4));
      tg.host.Key('A');
    });
  }
  void DueAt(int hour, int minute) {
    tg.g().s.trainDueHour = static_cast<int16_t>(hour);
    tg.g().s.trainDueMinute = static_cast<int16_t>(minute);
  }
  std::vector<std::string> reports, panel;
};

TEST_F(LatenessTest, AnOverdueTrainIsReportedChargedAndLookedForAgainHalfAnHourOn) {
  SharedState& s = tg.g().s;
  At(10, 8, " AM", 10);
  DueAt(10, 10);
  AcknowledgeNoting();
  ClockTick(tg.g());  // 10:09: not yet due
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(s.penaltyPoints, 20);
  ClockTick(tg.g());  // 10:10: due
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "EB-2 DELAYED 30 MINS!! ACK MSG. CALL DISPATCHER WHEN CLEAR");
  EXPECT_EQ(panel[0], "0120") << "the points are on the panel while the crew reads why";
  EXPECT_EQ(s.penaltyPoints, 120);
  EXPECT_EQ(s.delayCount, 2);
  EXPECT_EQ(s.trainDueHour, 10);
  EXPECT_EQ(s.trainDueMinute, 40);
  EXPECT_EQ(s.msgText, std::string("10:10 AM") + '\0') << "the clock is drawn after the wait";

  AcknowledgeNoting();
  for (int minute = 11; minute < 40; ++minute) ClockTick(tg.g());
  EXPECT_EQ(reports.size(), 1u) << "nothing more until 10:40";
  ClockTick(tg.g());  // 10:40
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1], "EB-2 DELAYED 60 MINS!! ACK MSG. CALL DISPATCHER WHEN CLEAR");
  EXPECT_EQ(s.penaltyPoints, 220);
  EXPECT_EQ(panel[1], "0220");
  EXPECT_EQ(s.trainDueHour, 11);
  EXPECT_EQ(s.trainDueMinute, 10);
}

// The next due time is the old due minute plus 30 on the hour of the report.
TEST_F(LatenessTest, TheNextLookComesThirtyMinutesAfterTheOldDueMinuteInTheHourOfTheReport) {
  const struct {
    int dueHour, dueMinute, hour, minute;  // due, and the minute before the report's tick
    int nextHour, nextMinute;
  } cases[] = {{10, 45, 10, 44, 11, 15},   // past the hour
               {9, 50, 10, 19, 11, 20},    // long overdue: the hour of the report, not of the due time
               {9, 10, 9, 59, 10, 40},     // the report's tick turns the hour
               {12, 0, 11, 59, 12, 30}};
  for (const auto& c : cases) {
    SharedState& s = tg.g().s;
    At(c.hour, c.minute, c.hour < 12 ? " AM" : " PM", c.hour > 12 ? c.hour - 12 : c.hour);
    DueAt(c.dueHour, c.dueMinute);
    s.penaltyPoints = 20;
    reports.clear();
    AcknowledgeNoting();
    ClockTick(tg.g());
    ASSERT_EQ(reports.size(), 1u) << c.dueHour << ":" << c.dueMinute;
    EXPECT_EQ(s.penaltyPoints, 120);
    EXPECT_EQ(s.trainDueHour, c.nextHour) << c.dueHour << ":" << c.dueMinute;
    EXPECT_EQ(s.trainDueMinute, c.nextMinute) << c.dueHour << ":" << c.dueMinute;
  }
}

TEST_F(LatenessTest, NoReportWithoutAnOrderOrWithTheClockStopped) {
  SharedState& s = tg.g().s;
  At(10, 30, " AM", 10);
  DueAt(10, 0);
  s.clearMainPending = 0;
  ClockTick(tg.g());
  s.clearMainPending = -1;
  s.clockOn = 0;
  ClockTick(tg.g());
  EXPECT_EQ(s.penaltyPoints, 20);
  EXPECT_EQ(s.delayCount, 1);
}

}  // namespace
}  // namespace morvant
