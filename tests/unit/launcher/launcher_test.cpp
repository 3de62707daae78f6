// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/launcher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/process.h"
#include "tests/unit/launcher/scratch_dir.h"
#include "tests/unit/support/test_host.h"

namespace morvant {
namespace {

using testing::ScratchDir;

// Runs LauncherMain from start to end and checks which children it starts, in which order, and the
// message it ends with. The first tests put shell scripts in place of the setup and game programs;
// each script logs its name and ends with the next code of its list. The later ones replace the
// starting of children with an in-process function, which sees the screen mode and the last frame
// as each child begins. LauncherMain is expected to return 0 even after an error, so the outcome
// is read from the log and the text.
constexpr char kEnjoyed[] = "We hope you enjoyed the Halvorn!";
constexpr char kProgramError[] = "Program Error - Contact Halvorn Products";
constexpr char kMissing[] = "Missing or Corrupt program files!";
constexpr char kNoVga[] = "Program requires VGA Graphics!";
constexpr char kSound[] = "Problem loading Sound Driver!";
// This path is the marker of a fresh installation, on which setup runs before the game.
constexpr char kFreshIni[] = "IPATH=NONE\r\n";
constexpr char kSetUpIni[] = "IPATH=/games/morvant\r\nPDEVICE=MOUSE\r\n";
// Built with its length, as the NUL bytes would otherwise cut it short.
const std::string kEmptyTitle("\xD9\0\xD9\0\xD9\0\xD9\0", 8);

// A stand-in child: notes its name in children.log and ends with the next code of its
// list, NAME.codes.
void StandIn(const std::string& name, const std::string& codes) {
  ScratchDir::Write(name + ".codes", codes);
  // Each run takes the first line off the list: with "30\n0\n" the first run ends with 30 and
  // leaves "0\n" for the second. All names are relative, so the script has to run in the scratch
  // directory.
  ScratchDir::Write(name,
                    "#!/bin/sh\n"
                    "echo " +
                        name +
                        " >> children.log\n"
                        "code=$(head -n 1 " +
                        name +
                        ".codes)\n"
                        "tail -n +2 " +
                        name + ".codes > " + name +
                        ".rest\n"
                        "mv " +
                        name + ".rest " + name +
                        ".codes\n"
                        "exit $code\n",
                    true);
}

struct Flow {
  const char* name;
  std::string ini;
  std::string setupCodes;  // empty: no setup program
  std::string gameCodes;   // empty: no game program
  // One name to a line, as children.log has them; empty when no child ran.
  std::string children;    // the order they ran in
  const char* message;
};

class LauncherFlow : public ::testing::Test {
 protected:
  LauncherFlow() : platform(host) {}
  // Writes into the current directory, so a ScratchDir must be in force. Only the settings and the
  // two code lists are used; the other fields may be left empty.
  static void Prepare(const Flow& f) {
    // An empty text leaves the file out altogether, which is how the row without a settings file
    // is made.
    if (!f.ini.empty()) ScratchDir::Write("MORVANT.INI", f.ini);
    ScratchDir::Write("MORVANT.HDR", kEmptyTitle);
    if (!f.setupCodes.empty()) StandIn("MORVANT.SUP", f.setupCodes);
    if (!f.gameCodes.empty()) StandIn("MORVANT.OVL", f.gameCodes);
  }
  ScratchDir dir;
  testing::TestHost host;
  platform::Platform platform;
};

TEST_F(LauncherFlow, FollowsTheChildrensExitCodes) {
  // Setup's 20 leads to the game, and 30 from either program leads to setup. Any other code here
  // ends the run with its message. In the long cycle the game gives 30 and setup 20 three times
  // over, then the game's 7 ends it after seven children.
  const Flow flows[] = {
      {"fresh installation: setup, then the game", kFreshIni, "20\n", "0\n",
       "MORVANT.SUP\nMORVANT.OVL\n", kEnjoyed},
      {"set up: straight to the game", kSetUpIni, "20\n", "0\n", "MORVANT.OVL\n", kEnjoyed},
      {"run options, then the game again", kSetUpIni, "20\n", "30\n0\n",
       "MORVANT.OVL\nMORVANT.SUP\nMORVANT.OVL\n", kEnjoyed},
      {"setup asking to run again", kFreshIni, "30\n20\n", "0\n",
       "MORVANT.SUP\nMORVANT.SUP\nMORVANT.OVL\n", kEnjoyed},
      {"a cycle of any length", kSetUpIni, "20\n20\n20\n", "30\n30\n30\n7\n",
       "MORVANT.OVL\nMORVANT.SUP\nMORVANT.OVL\nMORVANT.SUP\nMORVANT.OVL\nMORVANT.SUP\n"
       "MORVANT.OVL\n",
       kMissing},
      {"a code above 14 is shown as 13", kSetUpIni, "", "133\n", "MORVANT.OVL\n", kProgramError},
      {"the sound driver's code", kSetUpIni, "", "14\n", "MORVANT.OVL\n", kSound},
      {"setup ending with an error code", kFreshIni, "7\n", "0\n", "MORVANT.SUP\n", kMissing},
      {"a short settings file is not the marker", "IPATH=NO", "", "0\n", "MORVANT.OVL\n", kEnjoyed},
      {"no game program (DOS error 2)", kSetUpIni, "20\n", "", "", kMissing},
      {"no setup program (DOS error 2)", kFreshIni, "", "0\n", "", kMissing},
      {"no settings file", "", "20\n", "0\n", "", kMissing},
  };
  for (const Flow& f : flows) {
    SCOPED_TRACE(f.name);
    // Stands inside the fixture's own directory for one row, so that no program, code list or log
    // of the row before is found. It has to exist before Prepare writes.
    ScratchDir scratch;
    testing::TestHost freshHost;
    platform::Platform p(freshHost);
    Prepare(f);
    EXPECT_EQ(LauncherMain(p), 0);
    // A log that was never written reads as an empty string, which is what the rows without
    // children expect.
    EXPECT_EQ(ScratchDir::Read("children.log"), f.children);
    EXPECT_NE(freshHost.text.find(f.message), std::string::npos) << freshHost.text;
    EXPECT_NE(freshHost.text.find("\u250C"), std::string::npos) << "the banner's box";
    EXPECT_EQ(p.Mode(), platform::kModeText);
  }
}

TEST_F(LauncherFlow, AGameThatCannotBeRunIsReportedAndNothingRuns) {
  Prepare({"", kSetUpIni, "", "0\n", "", ""});
  ::chmod("MORVANT.OVL", 0644);
  EXPECT_EQ(LauncherMain(platform), 0);
  EXPECT_NE(host.text.find(kMissing), std::string::npos) << host.text;
  EXPECT_EQ(ScratchDir::Read("children.log"), "");
}

TEST_F(LauncherFlow, WithoutTheTitleTheGameIsNotStarted) {
  Prepare({"", kSetUpIni, "", "0\n", "", ""});
  // Prepare always writes the title, so it is taken away afterwards.
  std::remove("MORVANT.HDR");
  EXPECT_EQ(LauncherMain(platform), 0);
  EXPECT_NE(host.text.find(kMissing), std::string::npos) << host.text;
  EXPECT_EQ(ScratchDir::Read("children.log"), "");
}

TEST_F(LauncherFlow, WithoutADisplayItEndsAsWithoutVga) {
  // The settings, title and game are all in place, so the display is the one thing this run lacks.
  host.screenAvailable = false;
  Prepare({"", kSetUpIni, "", "0\n", "", ""});
  EXPECT_EQ(LauncherMain(platform), 0);
  EXPECT_NE(host.text.find(kNoVga), std::string::npos) << host.text;
  EXPECT_EQ(ScratchDir::Read("children.log"), "");
}

// The children run in-process here, to see the screen as each one finds it.
class StandInChildren : public LauncherFlow {
 protected:
  struct Start {
    std::string name;
    int modeDuringChild;
    bool titleWasShown;  // the last frame shown was the title's dark green background
  };
  StandInChildren() {
    platform::SetChildStarter([this](const std::string& name) {
      // The first pixel stands for the whole frame: opaque, with no red or blue, and level 29 in
      // the green byte. The test for an empty frame comes first because the frame is cleared at
      // each start.
      const bool title =
          !host.frame.empty() && host.frame[0] == (0xFF000000u | (platform::Expand6(29) << 8));
      starts.push_back({name, platform.Mode(), title});
      // Without this the title shown before one game would still be there when the next setup
      // starts, and would count as shown for it.
      host.frame.clear();
      // Once the list has run out, children end with 0, which ends the launcher's loop.
      const int code = codes.empty() ? 0 : codes.front();
      if (!codes.empty()) codes.erase(codes.begin());
      return platform::ChildResult{true, code};
    });
  }
  // The starter refers to this object and has to be removed before it goes.
  ~StandInChildren() override { platform::SetChildStarter(nullptr); }
  std::vector<int> codes;
  std::vector<Start> starts;
};

TEST_F(StandInChildren, TheTitleComesInGraphicsBeforeEveryGameAndNeverBeforeSetup) {
  ScratchDir::Write("MORVANT.INI", kFreshIni);
  ScratchDir::Write("MORVANT.HDR", kEmptyTitle);
  // Setup 20, game 30, setup 20, game 0: four starts, two of each program.
  codes = {20, 30, 20, 0};
  EXPECT_EQ(LauncherMain(platform), 0);
  // The loop below indexes four names by the number of starts, so a wrong count must stop the test
  // here.
  ASSERT_EQ(starts.size(), 4u);
  const char* names[] = {"MORVANT.SUP", "MORVANT.OVL", "MORVANT.SUP", "MORVANT.OVL"};
  for (size_t i = 0; i < starts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(starts[i].name, names[i]);
    EXPECT_EQ(starts[i].modeDuringChild, platform::kModeText) << "the screen was given up";
    EXPECT_EQ(starts[i].titleWasShown, starts[i].name == "MORVANT.OVL");
  }
}

TEST_F(StandInChildren, ClosingTheWindowDuringTheTitleEndsWithoutStartingTheGame) {
  ScratchDir::Write("MORVANT.INI", kSetUpIni);
  ScratchDir::Write("MORVANT.HDR", kEmptyTitle);
  // Queued before the launcher runs. The settings lead straight to the game, so the title is what
  // meets it.
  host.Quit();
  EXPECT_EQ(LauncherMain(platform), 0);
  EXPECT_TRUE(starts.empty());
}

}  // namespace
}  // namespace morvant
