// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game program on the test backend, in a scratch copy of the shipped game
// directory: the ways out, and what the player's input does at the seams between the
// main loop, the menu and operations.
#include "game/shell/main_program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "support/screen_text.h"
#include "support/test_host.h"

namespace morvant {
namespace {

namespace fs = std::filesystem;

constexpr char kSettings[] =
    "IPATH=.\nSDEVICE=3\nSDRVPATH=CTVOICE.DRV\nSBPARMS=A220 I5 D1\nSPEED=30\n"
    "PDEVICE=MOUSE\nMAXCARS=4\nMSGACK=KEY\nSCRNSCRL=2\nCLOCK=ON\nCREW=ABC\n";

// Records what the game looked like at each pause, so a test can tell whether anything
// ran after a given moment.
class WatchingHost : public testing::TestHost {
 public:
  void Sleep(double seconds) override {
    TestHost::Sleep(seconds);
    if (watch) lastPausedState = watch();
  }
  std::function<std::string()> watch;
  std::string lastPausedState;
};

class GameProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "morvant-game-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::copy(MORVANT_DIST, dir_, fs::copy_options::recursive);
    std::ofstream(dir_ / "MORVANT.INI") << kSettings;
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
  }
  // One input event per idle point, as a player who waits for the program each time.
  void Keys(const std::string& keys) {
    for (char c : keys) host.AtIdle([this, c] { host.Key(static_cast<uint8_t>(c)); });
  }
  nlohmann::json State() { return nlohmann::json::parse(machine->ReportState()); }
  // Each run on a machine of its own: one left behind still holds the last run's clock
  // event, whose handler belongs to a game that has ended.
  int Run() {
    machine = std::make_unique<platform::Platform>(host);
    return GameMain(*machine);
  }

  WatchingHost host;
  std::unique_ptr<platform::Platform> machine;

 private:
  fs::path home_, dir_;
};

TEST_F(GameProgramTest, QuitWritesTheCodeAndRunOptionsWritesNothing) {
  const struct {
    const char* keys;
    int code;
    const char* text;
  } cases[] = {{"Mq", 0, " 0 \n"}, {"MO\r", 30, ""}, {"MOx\x1bMQ", 0, " 0 \n"}};
  for (const auto& c : cases) {
    host.text.clear();
    Keys(c.keys);
    EXPECT_EQ(Run(), c.code) << c.keys;
    EXPECT_EQ(host.text, c.text) << c.keys;
    EXPECT_EQ(machine->Mode(), platform::kModeText) << c.keys;
  }
}

TEST_F(GameProgramTest, ClosingTheWindowLeavesLikeQuitFromOperationsAndFromTheMenu) {
  for (const char* keys : {"", "M"}) {
    host.text.clear();
    Keys(keys);
    host.AtIdle([this] { host.Quit(); });
    EXPECT_EQ(Run(), 0) << keys;
    EXPECT_EQ(host.text, " 0 \n") << keys;
  }
}

// Some waits read the keyboard with the clock event on (the overwrite question of a
// save is one). A window closed there must not let the clock run on during the last
// fade: a tick would draw, sound, and could even wait for an acknowledgement.
TEST_F(GameProgramTest, NoClockTickRunsAfterTheWindowIsClosed) {
  std::string atQuit;
  std::function<void()> closeBeforeATick = [&] {
    const double untilTick = machine->clockEvent.nextDue() - machine->Now();
    if (untilTick < 0.1 || untilTick > 0.3) {
      host.AtIdle(closeBeforeATick);  // wait on, so a tick falls due inside the fade
      return;
    }
    machine->EnableClockEvent();
    atQuit = State()["clockMinute"].dump();
    host.watch = [this] { return State()["clockMinute"].dump(); };
    host.Quit();
  };
  host.AtIdle(closeBeforeATick);
  EXPECT_EQ(Run(), 0);
  ASSERT_FALSE(atQuit.empty());
  EXPECT_EQ(host.lastPausedState, atQuit);
}

// Every entry into operations runs one clock tick at once: back from the menu the clock
// shows a minute more well before the clock event could have ticked (it ticks once a
// second, and it is off in the menu).
TEST_F(GameProgramTest, EveryEntryIntoOperationsCostsAGameMinute) {
  int atMenu = -1, soonAfter = -1;
  double left = 0;
  host.AtIdle([this] { host.Key('M'); });
  host.AtIdle([&] {
    atMenu = State()["clockMinute"];
    left = machine->Now();
    host.watch = [&] {
      if (machine->Now() - left < 0.9) soonAfter = State()["clockMinute"];
      return std::string();
    };
    host.Key(27);  // Esc: continue
  });
  host.AtIdle([this] {
    host.watch = nullptr;
    host.Key('M');
  });
  Keys("Q");
  Run();
  ASSERT_GE(atMenu, 0);
  ASSERT_GE(soonAfter, 0) << "the way back into operations pauses";
  EXPECT_EQ((soonAfter - atMenu + 60) % 60, 1);
}

// The crew entry's prompt stays on the message line after the crew is entered and the
// train has moved: nothing in between shows another message.
TEST_F(GameProgramTest, TheCrewPromptStaysOnTheMessageLineAfterTheFirstMoves) {
  std::string settings = kSettings;
  settings.replace(settings.find("CREW=ABC"), 8, "CREW=");
  std::ofstream("MORVANT.INI") << settings;
  std::string afterMoves;
  int engineAt = 0;
  Keys("XYZ\r");
  host.AtIdle([this] { host.Key(0, 77); });  // Right arrow
  host.AtIdle([&] {
    afterMoves = testing::ReadText(machine->video, 1, 455, 79, true);
    engineAt = State()["vehSegment"][10];
    host.Key('M');
  });
  Keys("Q");
  EXPECT_EQ(Run(), 0);
  EXPECT_NE(engineAt, 70) << "the train has moved";
  EXPECT_NE(afterMoves.find("ENTER CREW IDENTIFICATION XYZ"), std::string::npos) << afterMoves;
}

TEST_F(GameProgramTest, APressBelowTheLastButtonShowsTheMenuAgain) {
  Keys("M");
  host.AtIdle([this] { host.Pointer(140, 364, 1); });
  host.AtIdle([this] { host.Pointer(140, 364, 0); });
  std::string messageLine;
  platform::ClockEvent::State event{};
  host.AtIdle([&] {
    messageLine = testing::ReadText(machine->video, 1, 455, 79, true);
    event = machine->clockEvent.state();
  });
  Keys("q");
  host.AtIdle([this] { host.Quit(); });  // ends the run even where "q" is no choice
  EXPECT_EQ(Run(), 0);
  // Still the menu: its prompt on the message line, and the clock event off.
  EXPECT_NE(messageLine.find("SELECT MENU OPTION USING HIGH-LIGHTED KEY"), std::string::npos);
  EXPECT_EQ(event, platform::ClockEvent::State::Off);
}

// The run options end the assignment, so the game asks first; Esc keeps playing.
TEST_F(GameProgramTest, RunOptionsAskOnTheMessageLineAndEscKeepsPlaying) {
  Keys("MO");
  std::string question;
  platform::ClockEvent::State event{};
  host.AtIdle([&] {
    question = testing::ReadText(machine->video, 1, 455, 79, true);
    event = machine->clockEvent.state();
  });
  Keys("x\x1b");
  std::string afterEsc;
  host.AtIdle([&] { afterEsc = testing::ReadText(machine->video, 1, 455, 79, true); });
  host.AtIdle([this] { host.Quit(); });
  EXPECT_EQ(Run(), 0);
  EXPECT_NE(question.find("THIS ASSIGNMENT WILL END. CHANGE RUN OPTIONS? <ENTER> YES, <ESC> KEEP"),
            std::string::npos)
      << question;
  EXPECT_EQ(event, platform::ClockEvent::State::Off);
  EXPECT_NE(afterEsc.find("SELECT ACTION WITH BUTTONS"), std::string::npos)
      << "back in operations: " << afterEsc;
}

}  // namespace
}  // namespace morvant
