// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "setup/run_options.h"
#include "game/exit_codes.h"
#include "setup/setup_program.h"
#include "tests/unit/launcher/scratch_dir.h"

namespace morvant::setup {
namespace {

using testing::ScratchDir;

// What the game and its sound routine look for in a settings file, read independently
// of the setup program: every line "KEY=value" ended by CR LF, the game's eight keys once
// each, and the sound keys within the first 255 bytes.
std::map<std::string, std::string> ReadAsTheGameDoes(const std::string& text) {
  std::map<std::string, std::string> values;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    // The expectation above does not stop the function. Going on would add 2 to npos, which wraps
    // to 1, and the loop would start again near the beginning.
    if (end == std::string::npos) break;
    const std::string line = text.substr(start, end - start);
    // The first '=' divides the line, so a value may hold another.
    const size_t eq = line.find('=');
    EXPECT_NE(eq, std::string::npos) << "a line without '=': " << line;
    if (eq == std::string::npos) break;
    // Looked up before the assignment below, which would create the key and hide a second line of
    // the same name.
    EXPECT_EQ(values.count(line.substr(0, eq)), 0u) << "twice: " << line;
    values[line.substr(0, eq)] = line.substr(eq + 1);
    start = end + 2;
  }
  // A key that is absent gives npos, which is far above 255, so this also fails when one of the
  // four is missing.
  for (const char* key : {"SDEVICE=", "SDRVPATH=", "SPEED=", "SBPARMS="}) {
    EXPECT_LT(text.find(key), 255u) << key;
  }
  for (const char* key :
       {"PDEVICE", "SDEVICE", "MAXCARS", "MSGACK", "SCRNSCRL", "CLOCK", "SPEED", "CREW"}) {
    EXPECT_EQ(values.count(key), 1u) << key;
  }
  return values;
}

class Setup : public ::testing::Test {
 protected:
  Setup() {
    // Driver files of each signature (bytes 3 and 4), and one that is too large.
    ScratchDir::Write("SBLASTER.DRV", std::string("\xE9\0\0CT driver", 13));
    ScratchDir::Write("SPEAKER.DRV", std::string("\xE9\0\0PC driver", 13));
    ScratchDir::Write("OTHER.DRV", std::string("\xE9\0\0GE driver", 13));
    ScratchDir::Write("BIG.DRV", "\xE9\0\0CT" + std::string(18600, 'x'));
    ScratchDir::Write("MORVANT.INI", "IPATH=NONE\r\n");
  }
  // Runs setup in the scratch directory and returns the file it wrote as key and value; the raw
  // text stays in the member for tests that look at its exact bytes. The two output streams are
  // members too and keep growing from one run to the next.
  std::map<std::string, std::string> RunSetup(const std::string& answers, bool terminal) {
    std::istringstream in(answers);
    EXPECT_EQ(SetupMain(in, out, err, terminal), exit_code::kStartGame);
    text = ScratchDir::Read("MORVANT.INI");
    return ReadAsTheGameDoes(text);
  }
  // Declared first, so that the directory is current before the constructor writes the files and
  // is removed after the other members are gone.
  ScratchDir dir;
  std::ostringstream out, err;
  std::string text;
};

TEST_F(Setup, WithoutATerminalWritesTheDefaultsForAFreshInstallation) {
  // The input is there to be ignored: without a terminal MAXCARS stays at 4, not 8.
  const auto values = RunSetup("MAXCARS=8\n", false);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "IPATH=" + dir.path().string());
  const std::map<std::string, std::string> expected = {{"IPATH", dir.path().string()},
                                                       {"SDEVICE", "3"},
                                                       {"SDRVPATH", "SBLASTER.DRV"},
                                                       {"SBPARMS", "A220 I5 D1"},
                                                       {"SPEED", "30"},
                                                       {"PDEVICE", "MOUSE"},
                                                       {"MAXCARS", "4"},
                                                       {"MSGACK", "KEY"},
                                                       {"SCRNSCRL", "2"},
                                                       {"CLOCK", "ON"},
                                                       {"CREW", ""}};
  // Comparing the whole map also catches a key that should not be there.
  EXPECT_EQ(values, expected);
  EXPECT_EQ(out.str(), "") << "nothing asked";
}

// Values setup knows are written in its own form; any other is kept exactly as it stands
// (never a default in its place), and the player is told which.
TEST_F(Setup, KeepsTheValuesOfAnExistingFileAndThoseItDoesNotKnowAsTheyStand) {
  // Three values are ones setup does not know: 9 cars is above the limit of 8, OFF has a space
  // after it, and the crew has a space inside. The old IPATH is replaced by the current directory
  // all the same.
  ScratchDir::Write("MORVANT.INI",
                    "IPATH=/old/place\r\nPDEVICE=NONE\r\nSDEVICE=1\r\nSDRVPATH=SPEAKER.DRV\r\n"
                    "MAXCARS=9\r\nMSGACK=3\r\nSCRNSCRL=0\r\nCLOCK=OFF \r\nSPEED=100\r\n"
                    "CREW=ab cd\r\nSBPARMS=A240 I7 D3\r\n");
  const auto values = RunSetup("", false);
  EXPECT_EQ(values.at("IPATH"), dir.path().string());
  EXPECT_EQ(values.at("PDEVICE"), "NONE");
  EXPECT_EQ(values.at("SDEVICE"), "1");
  EXPECT_EQ(values.at("SDRVPATH"), "SPEAKER.DRV");
  EXPECT_EQ(values.at("SBPARMS"), "A240 I7 D3");
  EXPECT_EQ(values.at("MAXCARS"), "9");
  EXPECT_EQ(values.at("MSGACK"), "3");
  EXPECT_EQ(values.at("SCRNSCRL"), "0");
  EXPECT_EQ(values.at("CLOCK"), "OFF ");
  EXPECT_EQ(values.at("SPEED"), "100");
  EXPECT_EQ(values.at("CREW"), "ab cd");
  // The line end is part of each text, so the message must give the value exactly, down to the
  // space after OFF.
  for (const char* line : {"MAXCARS=9\n", "CLOCK=OFF \n", "CREW=ab cd\n"}) {
    EXPECT_NE(err.str().find(line), std::string::npos) << "not told: " << line << err.str();
  }
  EXPECT_EQ(err.str().find("MSGACK"), std::string::npos) << err.str();

  // Values setup knows are written as setup writes them.
  ScratchDir::Write("MORVANT.INI", "PDEVICE=none\rMAXCARS=07\rCLOCK=off\rCREW=abc\r");
  // Drops the messages of the first run, or the check for silence at the end would see them.
  err.str("");
  const auto known = RunSetup("", false);
  EXPECT_EQ(known.at("PDEVICE"), "NONE");
  EXPECT_EQ(known.at("MAXCARS"), "7");
  EXPECT_EQ(known.at("CLOCK"), "OFF");
  EXPECT_EQ(known.at("CREW"), "ABC");
  EXPECT_EQ(err.str(), "");
}

// On a terminal a value setup does not know is shown and kept by Enter like any other.
TEST_F(Setup, OnATerminalEnterKeepsAValueSetupDoesNotKnow) {
  ScratchDir::Write("MORVANT.INI", "MAXCARS=7.4\r\nCREW=ab cd\r\n");
  // Setup asks ten questions when a card needs its settings and nine when not, so eleven Enters
  // answer them all and none is left to the end of the input.
  const auto values = RunSetup(std::string(11, '\n'), true);
  EXPECT_NE(out.str().find("[7.4]"), std::string::npos) << out.str();
  EXPECT_EQ(values.at("MAXCARS"), "7.4");
  EXPECT_EQ(values.at("CREW"), "ab cd");
}

TEST_F(Setup, ADriverThatIsGoneIsReplacedByOneThatServesTheDevice) {
  ScratchDir::Write("MORVANT.INI", "IPATH=NONE\r\nSDEVICE=5\r\nSDRVPATH=GONE.DRV\r\n");
  // Device 5 is served by a driver with the GE signature, and OTHER.DRV is the one that carries
  // it.
  const auto values = RunSetup("", false);
  EXPECT_EQ(values.at("SDEVICE"), "5");
  EXPECT_EQ(values.at("SDRVPATH"), "OTHER.DRV");
}

TEST_F(Setup, OnATerminalAsksEveryOptionAndAsksAgainAfterAWrongAnswer) {
  // A refused answer uses up its line and the question comes again, so each wrong one is followed
  // by another try. The cars take three lines: 9 and 0 are refused, 8 is taken. One refusal more
  // or less would shift every answer after it.
  const std::string answers =
      "none\n"     // pointing device
      "X\nn\n"     // sound device: X is not offered; N is no sound
      "\n"         // its driver: the one found
      "9\n0\n8\n"  // cars: 9 and 0 are out of range
      "7\n5\n"     // acknowledgement
      "\n"         // scroll margin kept
      "off\n"      // clock
      "v\n"        // speed: very slow
      "crew7\n";   // crew
  const auto values = RunSetup(answers, true);
  EXPECT_EQ(values.at("PDEVICE"), "NONE");
  // No sound is written with a space before the word, and the driver path is still filled in.
  EXPECT_EQ(values.at("SDEVICE"), " NONE");
  EXPECT_EQ(values.at("SDRVPATH"), "SPEAKER.DRV");
  EXPECT_EQ(values.at("MAXCARS"), "8");
  EXPECT_EQ(values.at("MSGACK"), "5");
  EXPECT_EQ(values.at("SCRNSCRL"), "2");
  EXPECT_EQ(values.at("CLOCK"), "OFF");
  EXPECT_EQ(values.at("SPEED"), "36");
  EXPECT_EQ(values.at("CREW"), "CREW7");
  EXPECT_NE(out.str().find("Please answer a number from 1 to 8"), std::string::npos);
}

TEST_F(Setup, TheEndOfTheInputKeepsEveryRemainingValue) {
  ScratchDir::Write("MORVANT.INI", "IPATH=NONE\r\nCREW=ENG-1\r\nCLOCK=OFF\r\n");
  // Enter keeps the pointing device, 3 picks the card, the second driver name is taken after the
  // first is refused, and the card settings follow. The input ends at the question about cars, so
  // the clock and crew come from the file.
  const auto values = RunSetup("\n3\nbig.drv\nSBLASTER.DRV\na220 i10 d1\n", true);
  EXPECT_EQ(values.at("SDEVICE"), "3");
  EXPECT_EQ(values.at("SDRVPATH"), "SBLASTER.DRV") << "a driver over 18,600 bytes is refused";
  EXPECT_EQ(values.at("SBPARMS"), "A220 I10 D1");
  EXPECT_EQ(values.at("CLOCK"), "OFF");
  EXPECT_EQ(values.at("CREW"), "ENG-1");
}

TEST_F(Setup, ACardDeviceNeedsTheLettersTheGameLooksFor) {
  // A220 alone is refused for want of an I. The second try passes with the letters in the other
  // order, and device 2 does not ask for a D.
  const auto values = RunSetup("\n2\n\nA220\nI5 A220\n", true);
  EXPECT_EQ(values.at("SDEVICE"), "2");
  EXPECT_EQ(values.at("SBPARMS"), "I5 A220");
}

TEST(CardParameters, AreCheckedAsTheSoundRoutineSearchesThem) {
  struct Case {
    const char* text;
    char device;
    const char* result;  // nullptr: refused
  };
  const Case cases[] = {
      {"A220 I5 D1", '3', "A220 I5 D1"},
      {"a220 i5 d1", '3', "A220 I5 D1"},
      {"A220 I5", '3', nullptr},
      {"A220 I5", '2', "A220 I5"},
      {"D1 A2D0 I5", '3', nullptr},                   // a port of letters
      {"P330 T6 X1234 Y1234 A220 I5", '2', nullptr},  // I beyond the letters' reach
      {"P330 T6 X1234 Y1234 A220 I5", '4', "P330 T6 X1234 Y1234 A220 I5"},
      {"A220 I5 D1 H5 P330 T6 X12 Y123", '4', nullptr},  // longer than 29
      {"A220  I5 D1", '3', nullptr},
      {"", '4', nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto checked = CheckCardParameters(c.text, c.device);
    EXPECT_EQ(checked.has_value(), c.result != nullptr);
    // Looks at the value only when there is one on both sides; a wrong refusal or acceptance has
    // already been reported above.
    if (checked && c.result) {
      EXPECT_EQ(*checked, c.result);
    }
  }
}

TEST(RunOptionValues, NumbersAreWrittenAsTheGameReadsThem) {
  EXPECT_EQ(CheckMaxCars("08"), "8");
  // The number and the word are each kept in their own form, though the game reads both as -1.
  EXPECT_EQ(CheckAckMode("-1"), "-1");
  EXPECT_EQ(CheckAckMode("none"), "NONE");
  EXPECT_FALSE(CheckAckMode("6"));
  EXPECT_FALSE(CheckSpeed("666")) << "its delay would not fit in 16 bits";
  // The highest speed taken: its delay of 32675 still fits below 32767, the largest signed 16-bit
  // value.
  EXPECT_EQ(CheckSpeed("665"), "665");
  EXPECT_FALSE(CheckCrew("NINECHARS"));
  EXPECT_FALSE(CheckCrew("A B"));
  EXPECT_EQ(SpeedDelay(30), 3);
  EXPECT_EQ(SpeedDelay(665), 32675);
}

TEST(SettingsText, ADirectoryThatWouldHideTheSoundKeysIsWrittenAsDot) {
  const RunOptions options;
  // With 241 characters the IPATH line takes 6 + 241 + 2 = 249 bytes, which leaves too little room
  // for the sound keys to begin within the first 255.
  const std::string longDir = "/" + std::string(240, 'd');
  EXPECT_EQ(FormatSettings(options, longDir).substr(0, 9), "IPATH=.\r\n");
  // A search for SPEED= would stop at the directory's name, before it came to the real key.
  EXPECT_EQ(FormatSettings(options, "/games/SPEED=9").substr(0, 9), "IPATH=.\r\n");
  EXPECT_EQ(FormatSettings(options, "/games/x").substr(0, 16), "IPATH=/games/x\r\n");
}

}  // namespace
}  // namespace morvant::setup
