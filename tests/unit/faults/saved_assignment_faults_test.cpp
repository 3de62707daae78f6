// SPDX-License-Identifier: GPL-3.0-or-later
// Saving an assignment over an earlier save of the crew, interrupted at every write and
// killed at every system call: the crew's file is the earlier save or the new one, whole,
// and the game says so when the save failed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "faults/kill_at_call.h"
#include "game/layout/layout_loader.h"
#include "game/services/saved_assignments.h"
#include "game/services/settings.h"
#include "support/test_host.h"

namespace morvant {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr char kSettings[] =
    "IPATH=.\r\nPDEVICE=MOUSE\r\nSDEVICE=1\r\nSDRVPATH=PCVOICE.DRV\r\nMAXCARS=8\r\n"
    "MSGACK=KEY\r\nSCRNSCRL=2\r\nCLOCK=ON\r\nSPEED=30\r\nCREW=ABC\r\n";
constexpr char kSave[] = "ABC.SAV";

class SavedAssignmentFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "morvant-savefaults-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    for (const auto& entry : fs::directory_iterator(MORVANT_DIST)) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), dir_ / entry.path().filename());
    }
    fs::current_path(dir_);
    std::ofstream("MORVANT.INI", std::ios::binary | std::ios::trunc) << kSettings;
    if (!fs::exists("MORVANT.TBL")) GTEST_SKIP() << "the layout files are not built";
    t_.platform.random.Seed(1000);
    ReadSettings(g());
    LoadLayout(g());
    ASSERT_EQ(g().s.exitCode, 0);
    // The earlier save: the same assignment an hour before.
    g().s.clockHour = 5;
    SaveAssignment(g());  // no earlier file: nothing is asked
    old_ = Read();
    g().s.clockHour = 6;
    ASSERT_FALSE(old_.empty());
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
  }
  Game& g() { return t_.g(); }
  // Enter for "already in use", then a key for a failure's message.
  void Answer() {
    t_.host.Key(13);
    t_.host.Key(' ');
  }
  static Bytes Read() { return platform::Files().Read(kSave).value_or(Bytes{}); }

  testing::TestGame t_;
  Bytes old_;
  fs::path home_, dir_;
};

TEST_F(SavedAssignmentFaults, AWriteFailingAfterAnyByteKeepsTheEarlierSave) {
  for (size_t after = 0; after < old_.size(); after += 97) {
    g().p.files.failWriteAfter = static_cast<int>(after);
    Answer();
    SaveAssignment(g());
    ASSERT_EQ(Read(), old_) << after;
    // The failure was told and waited for its key, the last one given.
    EXPECT_TRUE(g().p.Inkey().empty()) << after;
  }
  g().p.files.failWriteAfter = -1;
  Answer();
  SaveAssignment(g());
  EXPECT_EQ(g().p.Inkey(), " ");  // a save that worked asks nothing more
  const Bytes saved = Read();
  EXPECT_NE(saved, old_);
  // The new save is whole: it restores as it was written.
  g().s.savFileName = kSave;
  ReadSavedFile(g());
  EXPECT_EQ(g().s.exitCode, 0);
  EXPECT_EQ(g().s.clockHour, 6);
}

TEST_F(SavedAssignmentFaults, ASaveKilledAtAnyStepLeavesTheEarlierOrTheNewSave) {
  const auto save = [this] {
    Answer();
    SaveAssignment(g());
  };
  int steps = 0;
  faults::Killed outcome;
  while ((outcome = faults::KillAtCall(steps, save)) == faults::Killed::AtCall) {
    const Bytes now = Read();
    ASSERT_FALSE(now.empty()) << "killed at call " << steps;
    if (now != old_) {
      // Only a whole new save may have replaced the earlier one.
      g().s.savFileName = kSave;
      SharedState before = g().s;
      ReadSavedFile(g());
      EXPECT_EQ(g().s.clockHour, 6) << "killed at call " << steps;
      g().s = before;
    }
    faults::AgeFiles(dir_);
    ++steps;
    ASSERT_LT(steps, 100000) << "the save never ends";
  }
  if (outcome == faults::Killed::CannotTrace) GTEST_SKIP() << "this system does not allow tracing";
  EXPECT_GE(steps, 5);
  EXPECT_NE(Read(), old_);  // the save that ran through replaced it
}

}  // namespace
}  // namespace morvant
