// SPDX-License-Identifier: GPL-3.0-or-later
// The setup program's dialogue on the text screen, worked with the keys as a player would.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "game/exit_codes.h"
#include "setup/options_screen.h"
#include "setup/setup_program.h"
#include "tests/unit/launcher/scratch_dir.h"
#include "tests/unit/support/test_host.h"

namespace morvant::setup {
namespace {

using testing::ScratchDir;

constexpr uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kEnd = 79;

class OptionsScreenTest : public ::testing::Test {
 protected:
  OptionsScreenTest() {
    ScratchDir::Write("SBLASTER.DRV", std::string("\xE9\0\0CT driver", 13));
    ScratchDir::Write("SPEAKER.DRV", std::string("\xE9\0\0PC driver", 13));
    p.SetMode(platform::kModeText);
  }
  // Keys one per idle point, as the player waits for the screen each time; extended keys
  // as character 0 and a scan code.
  void Keys(const std::string& keys) {
    for (char c : keys) host.AtIdle([this, c] { host.Key(static_cast<uint8_t>(c)); });
  }
  void Extended(uint8_t scan, int times = 1) {
    for (int i = 0; i < times; ++i) host.AtIdle([this, scan] { host.Key(0, scan); });
  }
  // The text of a row of the screen as it stands at the next idle point.
  void Look(int row, std::string& into) {
    host.AtIdle([this, row, &into] { into = p.video.text.Characters(row, 1, 80); });
  }
  static std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  ScratchDir dir;
  testing::TestHost host;
  platform::Platform p{host};
  RunOptions options;
};

TEST_F(OptionsScreenTest, ShowsEveryValueAndWhatTheChosenOneMeans) {
  options.soundDevice = "3";
  options.driverPath = "SBLASTER.DRV";
  options.crew = "";
  std::string title, cars, meaning, keys, saveLine;
  Look(1, title);
  Keys("c");  // the cars line by its letter
  Look(8, cars);
  Look(18, meaning);
  Look(23, keys);
  Extended(kEnd);
  Look(15, saveLine);
  Keys("\x1b");
  EXPECT_EQ(EditOnScreen(p, options), ScreenOutcome::Left);
  EXPECT_NE(title.find("MORVANT  RUN OPTIONS"), std::string::npos);
  EXPECT_EQ(Trimmed(cars), "   C   Most cars in an assignment      \x11 4 \x10");
  EXPECT_EQ(Trimmed(meaning), "   An assignment sets out and picks up at most 4 cars.");
  EXPECT_NE(keys.find("Enter: save"), std::string::npos);
  EXPECT_NE(saveLine.find("Save these run options"), std::string::npos);
  // Every option with its value, the card settings because the card wants them.
  const struct {
    int row;
    const char* text;
  } lines[] = {{4, "P   Pointing device                 MOUSE"},
               {5, "S   Sound device                    Sound Blaster (port, IRQ, DMA)"},
               {6, "D   Sound driver file               SBLASTER.DRV"},
               {7, "I   Sound card settings             A220 I5 D1"},
               {9, "A   Acknowledging messages          KEY"},
               {10, "M   Scroll margin                   2"},
               {11, "K   Game clock                      ON"},
               {12, "T   Speed of the game               normal     (SPEED=30, delay 3)"},
               {13, "W   Crew identification             (none)"}};
  for (const auto& line : lines) {
    EXPECT_EQ(Trimmed(p.video.text.Characters(line.row, 4, 77)), line.text) << line.row;
  }
}

TEST_F(OptionsScreenTest, ArrowsLettersAndTypingChangeTheValuesAndEnterSaves) {
  Keys("c");
  Extended(kRight, 2);  // 4 -> 6
  Extended(kLeft);      // -> 5
  Keys("t");
  Extended(kLeft);  // normal -> fast
  Keys("k ");       // Space steps too: ON -> OFF
  Keys("w\r");      // type the crew
  Keys("ab-1x");
  Keys("\x08\r");  // rub the x out, take it
  Extended(kUp);   // to the speed line: Enter there saves
  Keys("\r");
  EXPECT_EQ(EditOnScreen(p, options), ScreenOutcome::Saved);
  EXPECT_EQ(options.maxCars, "5");
  EXPECT_EQ(options.speed, "27");
  EXPECT_EQ(options.clock, "OFF");
  EXPECT_EQ(options.crew, "AB-1");
}

TEST_F(OptionsScreenTest, ARefusedAnswerIsSaidAndEscLeavesEverythingAsItWas) {
  options.crew = "OLD";
  std::string note, typed;
  Keys("w\r");
  Keys("x.y\r");
  Look(25, note);
  Look(13, typed);
  Keys("\x1b");  // the typing ends, the old crew stays
  Keys("c");
  Extended(kRight);
  Keys("\x1b");  // leaves: nothing of it is kept
  EXPECT_EQ(EditOnScreen(p, options), ScreenOutcome::Left);
  EXPECT_NE(note.find("Not taken"), std::string::npos) << note;
  EXPECT_NE(typed.find("X.Y_"), std::string::npos) << typed;
  EXPECT_EQ(options.crew, "OLD");
  EXPECT_EQ(options.maxCars, "4");
}

// Values of the file that setup does not know are shown as they stand and kept.
TEST_F(OptionsScreenTest, ValuesSetByHandAreShownAndKept) {
  options.speed = "abc";
  options.maxCars = "09";
  std::string speed, meaning;
  Keys("t");
  Look(12, speed);
  Look(18, meaning);
  Keys("\r");
  EXPECT_EQ(EditOnScreen(p, options), ScreenOutcome::Saved);
  EXPECT_NE(speed.find("SPEED=abc (set by hand)"), std::string::npos) << speed;
  EXPECT_NE(meaning.find("kept as it stands"), std::string::npos) << meaning;
  EXPECT_EQ(options.speed, "abc");
  EXPECT_EQ(options.maxCars, "09");
}

TEST_F(OptionsScreenTest, AnotherSoundDeviceBringsItsDriverAndDropsTheCardSettings) {
  options.soundDevice = "3";
  options.driverPath = "SBLASTER.DRV";
  std::string cardLine;
  Keys("s");
  Extended(kLeft);  // the device before the card: the speaker with the bell
  Look(7, cardLine);
  Keys("\r");
  EXPECT_EQ(EditOnScreen(p, options), ScreenOutcome::Saved);
  EXPECT_EQ(options.soundDevice, "0");
  EXPECT_EQ(options.driverPath, "SPEAKER.DRV");
  EXPECT_EQ(cardLine.find("Sound card settings"), std::string::npos) << "no card, no line";
}

// The whole program on the screen: the file written as the dialogue left the values.
TEST_F(OptionsScreenTest, SetupOnScreenWritesTheFileAndEndsWith20) {
  ScratchDir::Write("MORVANT.INI", "IPATH=NONE\r\n");
  Keys("c");
  Extended(kDown);  // Down and Up move between lines
  Extended(kUp);
  Extended(kRight);
  Keys("\r");
  std::ostringstream err;
  EXPECT_EQ(SetupOnScreen(p, err), exit_code::kStartGame);
  const std::string ini = ScratchDir::Read("MORVANT.INI");
  EXPECT_NE(ini.find("MAXCARS=5\r\n"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("IPATH=NONE"), std::string::npos);
  EXPECT_EQ(p.video.text.Characters(1, 1, 80), std::string(80, ' ')) << "left clean";
}

}  // namespace
}  // namespace morvant::setup
