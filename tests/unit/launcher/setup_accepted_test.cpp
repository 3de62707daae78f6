// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/services/settings.h"
#include "game/exit_codes.h"
#include "setup/setup_program.h"
#include "tests/unit/launcher/scratch_dir.h"
#include "tests/unit/support/test_host.h"

namespace morvant {
namespace {

using testing::ScratchDir;

// Checks that the settings file setup writes means the same to the game. SetupMain writes
// MORVANT.INI in a scratch directory, then ReadSettings loads it into a new TestGame, whose shared
// state is compared with the expected values. The shipped drivers and clips are copied in before
// that, since the game's sound start looks for them.
std::string Shipped(const std::string& name) {
  std::ifstream in(std::string(MORVANT_DIST) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whatever setup writes, the game's own reader takes without complaint.
TEST(SetupAndGame, TheGameAcceptsEverySettingsFileSetupWrites) {
  struct Case {
    const char* answers;  // empty with terminal false: no questions
    bool terminal;
    // The values as the game holds them: acknowledgement is 0 for KEY and -1 for NONE, the clock
    // is -1 for ON and 0 for OFF, and the speed is the delay worked out from SPEED.
    int16_t maxCars, msgAckMode, scrollMargin, clockOn, speedDelay;
    const char* crew;
  };
  // One answer to a line, in the order of the questions. Device 3 has one question more, for the
  // card settings, so the third row has ten answers and the fourth nine. A dot as the crew leaves
  // it empty.
  const Case cases[] = {
      {"", false, 4, 0, 2, -1, 3, ""},
      {"none\nn\n\n8\nnone\n0\noff\nv\nabc\n", true, 8, -1, 0, 0, 5, "ABC"},
      {"\n3\n\na240 i7 d3\n1\n-1\n3\n\nf\n.\n", true, 1, -1, 3, -1, 2, ""},
      {"\n5\n\n\n5\n\n\ns\nZ-9\n", true, 4, 5, 2, -1, 4, "Z-9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    ScratchDir dir;
    // The shipped clips and drivers, so that the game's sound start succeeds too.
    for (const char* name : {"CTVOICE.DRV", "PCVOICE.DRV", "GEVOICE.DRV", "MORVANT.FSD"}) {
      ScratchDir::Write(name, Shipped(name));
    }
    ScratchDir::Write("MORVANT.INI", "IPATH=NONE\r\n");
    std::istringstream in(c.answers);
    std::ostringstream out, err;
    // Stops the test on failure, as the game would otherwise be judged on a file setup did not
    // finish.
    ASSERT_EQ(setup::SetupMain(in, out, err, c.terminal), exit_code::kStartGame);
    testing::TestGame t;
    ReadSettings(t.g());
    const SharedState& s = t.g().s;
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_EQ(s.maxCars, c.maxCars);
    EXPECT_EQ(s.msgAckMode, c.msgAckMode);
    EXPECT_EQ(s.scrollMargin, c.scrollMargin);
    EXPECT_EQ(s.clockOn, c.clockOn);
    EXPECT_EQ(s.speedDelay, c.speedDelay);
    EXPECT_EQ(s.crewId, c.crew);
  }
}

// One file in every form a settings file may take: the game reads it, and the file setup
// writes from it reads back in the game, with the same values.
TEST(SetupAndGame, ReadEveryFormOfTheFileAlike) {
  // The values compared below all differ from setup's defaults (7 cars against 4, clock OFF
  // against ON), so a line that was skipped would show.
  const std::vector<std::string> lines = {
      "IPATH=.",  "SDEVICE=3", "SDRVPATH=CTVOICE.DRV", "SBPARMS=A220 I5 D1", "SPEED=30",
      "PDEVICE=MOUSE", "MAXCARS=7", "MSGACK=3", "SCRNSCRL=1", "CLOCK=OFF", "CREW=XYZ"};
  // Every line gets the end, the last one too; the forms below that want none there cut off two
  // characters for CR LF or one for CR.
  const auto joined = [&lines](const std::string& end) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
  };
  const struct {
    const char* form;
    std::string text;
  } forms[] = {
      {"CR LF", joined("\r\n")},
      {"LF", joined("\n")},
      {"CR", joined("\r")},
      {"no line end after the last line", joined("\r\n").substr(0, joined("\r\n").size() - 2)},
      {"a ^Z after the last line end", joined("\r\n") + "\x1A"},
      {"a ^Z right after the last line", joined("\r").substr(0, joined("\r").size() - 1) + "\x1A"},
      {"CR alone, then ^Z and what an old editor left after it", joined("\r") + "\x1A\x1A junk"},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.form);
    ScratchDir dir;
    for (const char* name : {"CTVOICE.DRV", "PCVOICE.DRV", "GEVOICE.DRV", "MORVANT.FSD"}) {
      ScratchDir::Write(name, Shipped(name));
    }
    // The order matters: the second pass has setup read the file the first pass wrote, and so both
    // share one directory.
    for (const bool afterSetup : {false, true}) {
      SCOPED_TRACE(afterSetup ? "the file setup wrote" : "the file as it was");
      if (afterSetup) {
        std::istringstream in;
        std::ostringstream out, err;
        ASSERT_EQ(setup::SetupMain(in, out, err, false), exit_code::kStartGame);
        // No message means that setup knew each value, in this form of the file as in the others.
        EXPECT_EQ(err.str(), "");
      } else {
        ScratchDir::Write("MORVANT.INI", f.text);
      }
      // A new game for each pass, so that values read in the first cannot pass for those of the
      // second.
      testing::TestGame t;
      ReadSettings(t.g());
      const SharedState& s = t.g().s;
      EXPECT_EQ(s.exitCode, 0);
      EXPECT_EQ(s.maxCars, 7);
      EXPECT_EQ(s.msgAckMode, 3);
      EXPECT_EQ(s.scrollMargin, 1);
      EXPECT_EQ(s.clockOn, 0);
      EXPECT_EQ(s.crewId, "XYZ");
    }
  }
}

}  // namespace
}  // namespace morvant
