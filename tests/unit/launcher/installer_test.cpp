// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "launcher/texts.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "tests/unit/launcher/scratch_dir.h"
#include "tests/unit/support/test_host.h"

namespace morvant {
namespace {

using testing::ScratchDir;

// Runs the installer's prompt against queued keys and checks the wording of the front end's
// banners and final messages. The fixture puts a settings file and a title file in a scratch
// directory and replaces the starting of children with a function that records their names, so no
// real program runs. A test queues its keys before it calls InstallerMain, then reads the recorded
// names, the keys left over and the text printed.
class Installer : public ::testing::Test {
 protected:
  Installer() : platform(host) {
    ScratchDir::Write("MORVANT.INI", "IPATH=NONE\r\n");
    // The length is given because the bytes contain NULs; without it the string would end after
    // the first byte.
    ScratchDir::Write("MORVANT.HDR", std::string("\xD9\0\xD9\0\xD9\0\xD9\0", 8));
    platform::SetChildStarter([this](const std::string& name) {
      // Must come before the push_back: an empty list marks the first start, and later starts must
      // not overwrite what the prompt left unread.
      if (started.empty()) keysLeft = platform.Inkey();
      started.push_back(name);
      // Setup's 20 lets the run go on to the game, and the game's 0 ends it.
      return platform::ChildResult{true, name == "MORVANT.SUP" ? 20 : 0};
    });
  }
  // The starter holds this fixture's address, so it must not stay set after the fixture is gone.
  ~Installer() override { platform::SetChildStarter(nullptr); }
  ScratchDir dir;
  testing::TestHost host;
  platform::Platform platform;
  std::vector<std::string> started;
  std::string keysLeft;  // unread when the first child started
};

TEST_F(Installer, QuitsAtOnceOnQWithTheScreenLeftAsItIs) {
  for (char quit : {'q', 'Q'}) {
    SCOPED_TRACE(quit);
    testing::TestHost h;
    platform::Platform p(h);
    h.Key(quit);
    // Had Q not ended the prompt, this C would continue the installation and a child would be
    // recorded.
    h.Key('c');
    EXPECT_EQ(InstallerMain(p), 0);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(p.Mode(), platform::kModeGraphics);
    EXPECT_EQ(h.text, "") << "no final message";
  }
}

TEST_F(Installer, WaitsThroughOtherKeysThenContinuesWithSetup) {
  for (uint8_t k : {'x', '\r', '\x1B', ' '}) host.Key(k);
  host.Key(0, platform::key::kUp);
  host.Key('C');
  EXPECT_EQ(InstallerMain(platform), 0);
  EXPECT_EQ(started, (std::vector<std::string>{"MORVANT.SUP", "MORVANT.OVL"}));
  EXPECT_EQ(keysLeft, "") << "every key up to C was read at the prompt";
  // The final message follows the box alone, without the installer's heading.
  EXPECT_EQ(host.text.find("Installation program for"), std::string::npos) << host.text;
  EXPECT_NE(host.text.find("We hope you enjoyed the Halvorn!"), std::string::npos) << host.text;
  EXPECT_NE(host.text.find("     \u250C"), std::string::npos) << "the box is indented";
}

// The banners' layout: a 36-character box of code page 437 lines, the name centred.
TEST(FrontEndTexts, BannersFrameTheNameAndNotice) {
  const std::string banner = LauncherBanner();
  EXPECT_EQ(banner.substr(0, 2), "\n\r");
  EXPECT_EQ(banner.substr(banner.size() - 4), "\n\r\n\r");
  // The name with its stars takes 19 of the 34 inner columns; of the 15 left, 7 go before it and 8
  // after.
  EXPECT_NE(banner.find("\xB3       ** M O R V A N T **        \xB3\n\r"), std::string::npos);
  EXPECT_NE(banner.find("\xDA" + std::string(34, '\xC4') + "\xBF\n\r"), std::string::npos);
  EXPECT_NE(banner.find("\xC0" + std::string(34, '\xC4') + "\xD9\n\r"), std::string::npos);

  const std::string installer = InstallerBanner();
  EXPECT_EQ(installer.substr(0, 32), "\n\rInstallation program for...\n\n\r");
  // The heading is 32 characters long, and its last line end is already the start of the box,
  // hence the step back by 2.
  EXPECT_EQ(installer.substr(32 - 2), InstallerBox());
  EXPECT_NE(installer.find("     \xB3          M O R V A N T           \xB3\n\r"),
            std::string::npos);
  EXPECT_EQ(InstallerLoadingLine(), "Loading files. Please wait...\n\r");
  EXPECT_EQ(LauncherLoadingLine(), " Loading files. Please wait...\n\r");
}

TEST(FrontEndTexts, FinalMessagesByCode) {
  EXPECT_EQ(FinalMessage(0), " We hope you enjoyed the Halvorn!\n\n\r");
  EXPECT_EQ(FinalMessage(3), " Program Requires DOS 3 or later!\n\r");
  EXPECT_EQ(FinalMessage(8), " Insufficient memory to load Program!\n\r");
  EXPECT_EQ(FinalMessage(11), " Missing or Corrupt program files!\n\r");
  EXPECT_EQ(FinalMessage(15), FinalMessage(13));
  EXPECT_EQ(FinalMessage(255), " Program Error - Contact Halvorn Products\n\r");
}

}  // namespace
}  // namespace morvant
