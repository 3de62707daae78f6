// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/services/settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/numbers.h"
#include "game/services/crew_id.h"
#include "support/scratch_game.h"
#include "support/screen_text.h"
#include "support/case_name.h"

namespace morvant {
namespace {

// A complete, valid settings file, with the keys only the launcher and the sound routine
// read mixed in.
const std::vector<std::string> kGoodLines{
    "IPATH=C:\\MORVANT", "PDEVICE=MOUSE", "SDEVICE=SB", "MAXCARS=6", "MSGACK=KEY",  "SCRNSCRL=2",
    "CLOCK=ON",          "SPEED=100",     "SDRVPATH=X", "CREW=ABC",  "SBPARMS=A220 I5 D1"};

// The line end follows every line, the last one too. Tests that need a file without it cut it off
// afterwards.
std::string Join(const std::vector<std::string>& lines, const char* end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// The good file with the line `line` replaced (nullopt: removed).
std::string Edited(const std::string& line, std::optional<std::string> replacement) {
  // The match is on the whole line, so the text given must be exactly one of the good lines. A
  // replacement that itself ends in CR LF yields an empty line after it, since Join adds its own
  // line end.
  std::vector<std::string> lines;
  for (const std::string& l : kGoodLines) {
    if (l != line) {
      lines.push_back(l);
    } else if (replacement) {
      lines.push_back(*replacement);
    }
  }
  return Join(lines);
}

// Read writes a complete set of files and then runs the reader. A test for a missing settings file
// calls ReadSettings directly instead.
class Settings : public testkit::ScratchGame {
 protected:
  void Read(const std::string& text) {
    WriteFile("MORVANT.INI", text);
    // What the sound routine needs to start: clips (none) and a card driver file.
    WriteFile("MORVANT.FSD", std::string(18, '\0'));
    // The name X is the value SDRVPATH has in the good lines.
    WriteFile("X", "DRVCT");
    ReadSettings(g);
  }
};

TEST_F(Settings, GoodFileFillsSettingsAndConstants) {
  Read(Join(kGoodLines));
  const SharedState& s = g.s;
  EXPECT_EQ(s.exitCode, 0);
  EXPECT_EQ(s.pointingDevice, "MOUSE");
  EXPECT_EQ(s.maxCars, 6);
  // KEY is held as 0, NONE as -1, and a number of seconds as itself.
  EXPECT_EQ(s.msgAckMode, 0);
  EXPECT_EQ(s.scrollMargin, 2);
  EXPECT_EQ(s.clockSetting, "ON");
  EXPECT_EQ(s.clockOn, -1);
  EXPECT_EQ(s.speedDelay, 111);
  EXPECT_EQ(s.crewId, "ABC");
  // Two dots from x = 457, on the start-up row.
  EXPECT_EQ(s.progressX, 477);
  EXPECT_EQ(s.progressY, 453);
  // From here on the values are constants that no line of the settings file gives.
  EXPECT_EQ(s.dirCodeRight, 1);
  EXPECT_EQ(s.dirCodeLeft, 2);
  EXPECT_EQ(s.overviewBarY, 151);
  EXPECT_EQ(s.scrollMax, 400);
  EXPECT_EQ(s.pageMax, 18);
  EXPECT_EQ(s.passRoute1From, 122);
  EXPECT_EQ(s.passRoute1To, 151);
  EXPECT_EQ(s.passRoute2From, 326);
  EXPECT_EQ(s.passRoute2To, 356);
  EXPECT_EQ(s.dispatchSegA, 272);
  EXPECT_EQ(s.dispatchSegB, 259);
  EXPECT_EQ(s.mainFrom, 104);
  EXPECT_EQ(s.mainTo, 317);
  EXPECT_EQ(s.misRecordCount, 200);
}

TEST_F(Settings, DotsAreDrawnOnTheStartUpRow) {
  // The ground is painted in colour 1 first, so a pixel of 3 or 0 must have been drawn. At x =
  // 477, where a third dot would go, the ground must still show.
  g.p.graphics.FilledBox(440, 440, 500, 470, 1);
  Read(Join(kGoodLines));
  for (int x : {457, 467}) {
    EXPECT_EQ(g.p.video.Pixel(x, 453), 3) << x;
    EXPECT_EQ(g.p.video.Pixel(x + 2, 453), 0) << x;
  }
  EXPECT_EQ(g.p.video.Pixel(477, 453), 1);
}

TEST_F(Settings, LastLineMayEndWithOrWithoutALineEnd) {
  std::string text = Join(kGoodLines);
  // Takes off the final CR LF, two bytes.
  text.resize(text.size() - 2);
  Read(text);
  EXPECT_EQ(g.s.exitCode, 0);
  EXPECT_EQ(g.s.crewId, "ABC");
}

TEST_F(Settings, BareLineFeedsEndLinesToo) {
  Read(Join(kGoodLines, "\n"));
  EXPECT_EQ(g.s.exitCode, 0);
  EXPECT_EQ(g.s.pointingDevice, "MOUSE");
}

TEST_F(Settings, KeyGivenTwiceCountsTwice) {
  // Eight recognised lines are required. Replacing SPEED by a second CREW keeps the count at
  // eight, so the file passes and the speed delay stays 0.
  Read(Edited("SPEED=100", "CREW=XYZ"));
  EXPECT_EQ(g.s.exitCode, 0);
  EXPECT_EQ(g.s.speedDelay, 0);
  EXPECT_EQ(g.s.crewId, "ABC");  // the later line wins
}

TEST_F(Settings, MissingFileIsCode7) {
  ReadSettings(g);
  EXPECT_EQ(g.s.exitCode, 7);
  // The good file moves progressX on by two dots of 10, to 477; here it stops after one.
  EXPECT_EQ(g.s.progressX, 467);  // only the first dot
}

struct Case {
  const char* what;
  const char* line;                        // line of the good file to change
  std::optional<std::string> replacement;  // nullopt: remove the line
  int exitCode;
};
// googletest finds this by argument-dependent lookup and prints the name in place of the raw
// bytes, so it has to stay in the same namespace as Case.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.what;
}

class SettingsFailure : public Settings, public ::testing::WithParamInterface<Case> {};

TEST_P(SettingsFailure, EndsWithItsCode) {
  const Case& c = GetParam();
  // Each case changes a single line, so the exit code can be put down to that line alone.
  Read(Edited(c.line, c.replacement));
  EXPECT_EQ(g.s.exitCode, c.exitCode) << c.what;
}

// Code 7 stands for a file that is refused: wrong form, a count of recognised lines other than
// eight, or a value out of range. Code 13 comes when the speed itself fits 16 bits but the delay
// worked out from it does not: 666 would give 32823, above 32767, while 665 still gives 32675. A
// speed of 40000 does not fit to begin with and so gets 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFailure,
    ::testing::Values(Case{"line without =", "SDRVPATH=X", "SDRVPATH X", 7},
                      Case{"empty line inside", "SDRVPATH=X", "SDRVPATH=X\r\n", 7},
                      Case{"blank line at the end", "SBPARMS=A220 I5 D1", "SBPARMS=A220 I5 D1\r\n", 7},
                      Case{"key preceded by a blank", "CLOCK=ON", " CLOCK=ON", 7},
                      Case{"key in lower case", "CLOCK=ON", "clock=ON", 7},
                      Case{"key with a prefix", "CLOCK=ON", "XCLOCK=ON", 7},
                      Case{"seven recognised lines", "SDEVICE=SB", std::nullopt, 7},
                      Case{"nine recognised lines", "SBPARMS=A220 I5 D1", "SDEVICE=SB", 7},
                      Case{"trailing blank after ON", "CLOCK=ON", "CLOCK=ON ", 7},
                      Case{"clock neither ON nor OFF", "CLOCK=ON", "CLOCK=YES", 7},
                      Case{"pointing device unknown", "PDEVICE=MOUSE", "PDEVICE=PEN", 7},
                      Case{"pointing device in lower case", "PDEVICE=MOUSE", "PDEVICE=mouse", 7},
                      Case{"no cars", "MAXCARS=6", "MAXCARS=0", 7},
                      Case{"nine cars", "MAXCARS=6", "MAXCARS=9", 7},
                      Case{"cars beyond 16 bits", "MAXCARS=6", "MAXCARS=70000", 7},
                      Case{"scroll margin 4", "SCRNSCRL=2", "SCRNSCRL=4", 7},
                      Case{"scroll margin -1", "SCRNSCRL=2", "SCRNSCRL=-1", 7},
                      Case{"acknowledge after 6 s", "MSGACK=KEY", "MSGACK=6", 7},
                      Case{"acknowledge after 7 s", "MSGACK=KEY", "MSGACK=7", 7},
                      Case{"acknowledge -2", "MSGACK=KEY", "MSGACK=-2", 7},
                      Case{"acknowledge beyond 16 bits", "MSGACK=KEY", "MSGACK=99999", 7},
                      Case{"speed beyond 16 bits", "SPEED=100", "SPEED=40000", 7},
                      Case{"delay beyond 16 bits", "SPEED=100", "SPEED=666", 13},
                      Case{"negative delay beyond 16 bits", "SPEED=100", "SPEED=-700", 13}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

struct ValueCase {
  const char* line;
  const char* replacement;
  // A pointer to member lets one test body check a different setting in each case.
  int16_t SharedState::*item;
  int expected;
};
void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << c.replacement;
}

class SettingsValue : public Settings, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SettingsValue, IsConverted) {
  const ValueCase& c = GetParam();
  Read(Edited(c.line, c.replacement));
  // Stops here on a refused file, whose settings would say nothing about the conversion.
  ASSERT_EQ(g.s.exitCode, 0) << c.replacement;
  EXPECT_EQ(g.s.*c.item, c.expected) << c.replacement;
}

// The expected delays fit the cube of the speed divided by 9000 and rounded down: 60 gives 216000
// / 9000 = 24, 20 gives 0.89 and so 0, and -100 gives -111.1 and so -112. Car counts round halves
// to the even number, so 4.5 becomes 4 and 5.5 becomes 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsValue,
    ::testing::Values(ValueCase{"SPEED=100", "SPEED=60", &SharedState::speedDelay, 24},
                      ValueCase{"SPEED=100", "SPEED=20", &SharedState::speedDelay, 0},
                      ValueCase{"SPEED=100", "SPEED=665", &SharedState::speedDelay, 32675},
                      ValueCase{"SPEED=100", "SPEED=", &SharedState::speedDelay, 0},
                      ValueCase{"SPEED=100", "SPEED=-100", &SharedState::speedDelay, -112},
                      ValueCase{"MSGACK=KEY", "MSGACK=NONE", &SharedState::msgAckMode, -1},
                      ValueCase{"MSGACK=KEY", "MSGACK=3", &SharedState::msgAckMode, 3},
                      ValueCase{"MSGACK=KEY", "MSGACK=-1", &SharedState::msgAckMode, -1},
                      ValueCase{"MSGACK=KEY", "MSGACK=5", &SharedState::msgAckMode, 5},
                      ValueCase{"MSGACK=KEY", "MSGACK=key", &SharedState::msgAckMode, 0},
                      ValueCase{"MAXCARS=6", "MAXCARS=  4", &SharedState::maxCars, 4},
                      ValueCase{"MAXCARS=6", "MAXCARS=4.5", &SharedState::maxCars, 4},
                      ValueCase{"MAXCARS=6", "MAXCARS=5.5", &SharedState::maxCars, 6},
                      ValueCase{"MAXCARS=6", "MAXCARS=3 CARS", &SharedState::maxCars, 3},
                      ValueCase{"CLOCK=ON", "CLOCK=OFF", &SharedState::clockOn, 0},
                      ValueCase{"SCRNSCRL=2", "SCRNSCRL=0", &SharedState::scrollMargin, 0}),
    [](const auto& info) { return testing::CaseName(info.param.replacement); });

TEST_F(Settings, EmptyCrewIsValid) {
  // The CREW line must still be there to make up the count of recognised lines; only its value may
  // be empty.
  Read(Edited("CREW=ABC", "CREW="));
  EXPECT_EQ(g.s.exitCode, 0);
  EXPECT_EQ(g.s.crewId, "");
}

TEST_F(Settings, ValueIsEverythingAfterTheFirstEquals) {
  Read(Edited("CREW=ABC", "CREW=A=B "));
  EXPECT_EQ(g.s.exitCode, 0);
  EXPECT_EQ(g.s.crewId, "A-B-");  // the "=" and the blank, each held to a dash
}

// The crew from the file is held to what the crew entry can type before anything shows
// it: the panel of the first frame shows the identification a save would use.
TEST_F(Settings, CrewIsHeldToWhatTheEntryCanTypeFromTheFirstFrame) {
  // The panel sets the identification to the right in eight places and fills the rest with dots,
  // so the five characters of AB-CD leave three.
  const struct {
    const char* value;
    const char* id;
    const char* panel;
  } cases[] = {{"ab cd", "AB-CD", "...AB-CD"},
               {"x/y", "X-Y", ".....X-Y"},
               {"abcdefghijk", "ABCDEFGH", "ABCDEFGH"},
               {"Z-9", "Z-9", ".....Z-9"}};
  for (const auto& c : cases) {
    Read(Edited("CREW=ABC", std::string("CREW=") + c.value));
    ASSERT_EQ(g.s.exitCode, 0) << c.value;
    EXPECT_EQ(g.s.crewId, c.id) << c.value;
    // The crew is already set, so this only shows it and asks for no keys.
    EnterCrewId(g);
    EXPECT_EQ(testing::ReadText(g.p.video, 71, 73, 8), c.panel) << c.value;
  }
}

// Reading stops at the first character that cannot belong to the number, so "0x10" gives 0 and
// "12-3" gives 12, and no digits at all gives 0. An exponent may be written with e or d, and one
// without digits is ignored. The range is tested after rounding: 32767.5 rounds to 32768 and has
// no value, while -32768.5 rounds to the even -32768 and fits.
TEST(DecimalValue, ReadsTheNumericPrefixAndRoundsHalvesToEven) {
  struct {
    const char* text;
    std::optional<int16_t> value;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {".", 0},
      {"  12", 12},
      {"\t7", 7},
      {"+4", 4},
      {"-3", -3},
      {"12abc", 12},
      {"1 2", 1},
      {"2.5", 2},
      {"3.5", 4},
      {"-2.5", -2},
      {"0.5", 0},
      {".75", 1},
      {"1E3", 1000},
      {"1d2", 100},
      {"25e-1", 2},
      {"1e", 1},
      {"1e+", 1},
      {"1e-400", 0},
      {"32767", 32767},
      {"32767.4", 32767},
      {"32767.5", std::nullopt},
      {"32768", std::nullopt},
      {"-32768", -32768},
      {"-32768.5", -32768},
      {"-32769", std::nullopt},
      {"1e400", std::nullopt},
      {"0x10", 0},
      {"-0", 0},
      {"+", 0},
      {"-x", 0},
      {"007", 7},
      {"123456789", std::nullopt},
      {"0000000000012", 12},
      {"-0000000032768", -32768},
      {"1234567890123", std::nullopt},
      {"12-3", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(DecimalValue(c.text), c.value) << '"' << c.text << '"';
}

// The clock, the due time and the date share one short form; the year is the case that
// keeps only the last two of four digits.
TEST(TwoDigits, KeepsTheLastTwoDigitsWithTheirLeadingZero) {
  // 2100 is the case where both digits kept are zeros, which must still show as two characters.
  struct {
    int n;
    const char* shown;
  } cases[] = {{0, "00"}, {7, "07"}, {59, "59"}, {12, "12"}, {2027, "27"}, {2100, "00"}};
  for (const auto& c : cases) EXPECT_EQ(TwoDigits(c.n), c.shown) << c.n;
}

}  // namespace
}  // namespace morvant
