// SPDX-License-Identifier: GPL-3.0-or-later
// The set-up of an assignment with the shipped data files: what a restart keeps and
// resets, how the clock is left, and what a missing file leaves behind.
#include "game/layout/layout_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/services/settings.h"
#include "support/scratch_game.h"
#include "support/screen_text.h"

namespace morvant {
namespace {

namespace fs = std::filesystem;

std::string Settings(const std::string& clock) {
  return "IPATH=.\nSDEVICE=3\nSDRVPATH=CTVOICE.DRV\nSBPARMS=A220 I5 D1\nSPEED=30\n"
         "PDEVICE=MOUSE\nMAXCARS=4\nMSGACK=KEY\nSCRNSCRL=2\nCLOCK=" +
         clock + "\nCREW=ABC\n";
}

class LayoutLoaderTest : public testkit::ScratchGame {
 protected:
  // Copies the shipped files into the current directory, writes the settings over them and loads a
  // first assignment. copy_file throws when the target exists, so a test that calls this in a loop
  // must empty the directory after each round.
  void StartUp(const std::string& clock = "ON") {
    for (const auto& entry : fs::directory_iterator(MORVANT_DIST)) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), entry.path().filename());
    }
    WriteFile("MORVANT.INI", Settings(clock));
    ReadSettings(g);
    ASSERT_EQ(g.s.exitCode, 0);
    LoadLayout(g);
    ASSERT_EQ(g.s.exitCode, 0);
  }
  // The switch list's line k: its delivery mark and the start of its text.
  std::string ListLine(int k) { return testing::ReadText(g.p.video, 25, 37 + 12 * (k - 1), 8); }
};

TEST_F(LayoutLoaderTest, ARestartKeepsTheDrawAndPutsEverythingElseBack) {
  StartUp();
  SharedState& s = g.s;
  ASSERT_GE(s.carCount, 1);
  const SharedState before = s;
  // A day's work: cars moved and delivered, points and time gone by.
  for (int k = 1; k <= s.carCount; ++k) {
    s.vehDone[s.listVehicle[k]] = -1;
    s.vehSegment[s.listVehicle[k]] = 0;
  }
  // These values differ from the ones a restart must give, so a field that LoadLayout left alone
  // would be noticed.
  s.penaltyPoints = 75;
  s.earnedCredits = 200;
  s.clockHour = 11;
  s.clockMinute = 42;
  s.clockBusy = -1;  // as the ticks of operations leave it
  // -1 stands for yes in these flags. With this one set, LoadLayout keeps the drawn records and
  // vehicles, and a load that succeeds puts it back to 0.
  s.restartRequested = -1;
  LoadLayout(g);
  ASSERT_EQ(s.exitCode, 0);
  EXPECT_EQ(s.assignmentNo, before.assignmentNo);
  EXPECT_EQ(s.listRecord, before.listRecord);
  EXPECT_EQ(s.listVehicle, before.listVehicle);
  EXPECT_EQ(s.vehSegment, before.vehSegment);
  // yardSlotNext is the next yard place to hand out, one more than the places taken: with three
  // cars starting in the yard it is 4, which gives 300 credit points.
  EXPECT_EQ(s.creditPoints, (s.yardSlotNext - 1) * 100);
  EXPECT_EQ(s.penaltyPoints, 0);
  EXPECT_EQ(s.earnedCredits, 0);
  EXPECT_EQ(s.clockHour, 6);
  EXPECT_EQ(s.clockMinute, 0);
  for (int k = 1; k <= s.carCount; ++k) {
    EXPECT_EQ(s.vehDone[s.listVehicle[k]], 0) << k;
    EXPECT_EQ(ListLine(k).substr(0, 2), "  ") << k;  // no delivery mark
  }
  EXPECT_EQ(s.restartRequested, 0);
  EXPECT_EQ(g.p.clockEvent.state(), platform::ClockEvent::State::Off);
  EXPECT_EQ(s.progressY, 473);
}

TEST_F(LayoutLoaderTest, TheClockSettingAndAnEndedDayDecideWhetherTheClockRuns) {
  // The third case restarts after an ended day: the load has to clear assignmentOver and still
  // leave clockOn at -1.
  const struct {
    const char* setting;
    int16_t overBefore;
    bool restart;
    int16_t clockOn;
  } cases[] = {{"ON", 0, false, -1}, {"OFF", 0, false, 0}, {"ON", -1, true, -1}};
  for (const auto& c : cases) {
    StartUp(c.setting);
    g.s.assignmentOver = c.overBefore;
    g.s.newRequested = c.restart ? 0 : -1;
    g.s.restartRequested = c.restart ? -1 : 0;
    LoadLayout(g);
    EXPECT_EQ(g.s.clockOn, c.clockOn) << c.setting << c.restart;
    EXPECT_EQ(g.s.assignmentOver, 0) << c.setting << c.restart;
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
  }
}

TEST_F(LayoutLoaderTest, AMissingFileEndsWithItsCodeAndLeavesTheRequestAndTheClockOff) {
  const struct {
    const char* missing;
    int16_t code;
  } cases[] = {{"MORVANT.TBL", 9}, {"MORVANT.MIS", 12}};
  for (const auto& c : cases) {
    StartUp();
    // The file is removed only after StartUp, whose own load has to succeed.
    fs::remove(c.missing);
    // Turned on here so that the Off state expected below is the work of the failed load.
    g.p.EnableClockEvent();
    g.s.newRequested = -1;
    LoadLayout(g);
    EXPECT_EQ(g.s.exitCode, c.code) << c.missing;
    // A failed load leaves the request standing, whereas the successful restart tested above
    // clears its own.
    EXPECT_EQ(g.s.newRequested, -1) << c.missing;
    EXPECT_EQ(g.p.clockEvent.state(), platform::ClockEvent::State::Off) << c.missing;
    // g lives on into the next round, where StartUp expects code 0.
    g.s.exitCode = 0;
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
  }
}

}  // namespace
}  // namespace morvant
