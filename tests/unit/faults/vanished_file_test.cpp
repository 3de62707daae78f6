// SPDX-License-Identifier: GPL-3.0-or-later
// A data file that is there at start-up and gone when the game next needs it ends the
// game with that file's exit code, as a missing file at start-up does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/shell/main_program.h"
#include "support/test_host.h"
#include "support/case_name.h"

namespace morvant {
namespace {

namespace fs = std::filesystem;

// A ready installation with the speaker's sound.
constexpr char kSettings[] =
    "IPATH=.\r\nPDEVICE=MOUSE\r\nSDEVICE=1\r\nSDRVPATH=PCVOICE.DRV\r\nMAXCARS=4\r\n"
    "MSGACK=KEY\r\nSCRNSCRL=2\r\nCLOCK=ON\r\nSPEED=30\r\nCREW=ABC\r\n";

struct Vanished {
  const char* file;
  int exitCode;
};

class VanishedFile : public ::testing::TestWithParam<Vanished> {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "morvant-vanish-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    for (const auto& entry : fs::directory_iterator(MORVANT_DIST)) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), dir_ / entry.path().filename());
    }
    std::ofstream(dir_ / "MORVANT.INI", std::ios::binary | std::ios::trunc) << kSettings;
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
  }
  fs::path home_, dir_;
};

TEST_P(VanishedFile, ANewAssignmentWithoutItEndsWithItsCode) {
  if (!fs::exists(GetParam().file)) GTEST_SKIP() << GetParam().file << " is not built";
  testing::TestHost host;
  platform::Platform p(host);
  // To the menu from the operating screen; once it waits for a choice, the file goes and
  // a new assignment is asked for.
  host.AtIdle([&host] { host.Key('M'); });
  for (int i = 0; i < 50; ++i) host.AtIdle([] {});
  host.AtIdle([&host] {
    fs::remove(GetParam().file);
    host.Key('N');
  });
  EXPECT_EQ(GameMain(p), GetParam().exitCode);
  EXPECT_FALSE(fs::exists(GetParam().file));  // the step that removes it was reached
}

INSTANTIATE_TEST_SUITE_P(DataFiles, VanishedFile,
                         ::testing::Values(Vanished{"MORVANT.TBL", 9},
                                           Vanished{"MORVANT.MIS", 12}),
    [](const auto& info) { return testing::CaseName(info.param.file); });

}  // namespace
}  // namespace morvant
