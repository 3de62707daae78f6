// SPDX-License-Identifier: GPL-3.0-or-later
// A save interrupted at any point leaves the old file or the new one, whole: writes
// that fail after every byte count, a file-size limit that makes the disk "full" at every
// length, and the writing process killed at every system call it makes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "faults/kill_at_call.h"
#include "platform/files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const Bytes kOld = [] {
  std::string s = "OLD SAVE\r\n";
  for (int i = 0; i < 40; ++i) s += "ITEM " + std::to_string(i) + "\r\n";
  return Bytes(s.begin(), s.end());
}();
const Bytes kNew = [] {
  std::string s = "NEW SAVE, LONGER THAN THE OLD ONE\r\n";
  for (int i = 0; i < 60; ++i) s += "ITEM " + std::to_string(i * 7) + "\r\n";
  return Bytes(s.begin(), s.end());
}();
constexpr char kName[] = "CREW.SAV";

class SaveFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "morvant-faults-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
  }
  void StartWithOldFile() { ASSERT_TRUE(Files().Write(kName, kOld)); }
  // The one thing a save may leave: the old file or the new one, never a mixture.
  void ExpectOldOrNew(const std::string& when) {
    const auto now = Files().Read(kName);
    ASSERT_TRUE(now.has_value()) << when;
    EXPECT_TRUE(*now == kOld || *now == kNew) << when << ": " << now->size() << " bytes";
  }
  fs::path home_, dir_;
};

TEST_F(SaveFaults, AWriteFailingAfterAnyByteKeepsTheOldFile) {
  StartWithOldFile();
  for (size_t after = 0; after < kNew.size(); ++after) {
    Files files;
    files.failWriteAfter = static_cast<int>(after);
    EXPECT_FALSE(files.Write(kName, kNew)) << after;
    ASSERT_EQ(Files().Read(kName), kOld) << after;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1)
      << "a failed write leaves its temporary file behind";
  ASSERT_TRUE(Files().Write(kName, kNew));
  EXPECT_EQ(Files().Read(kName), kNew);
}

// The file-size limit makes the system refuse bytes past `limit` (short writes, then
// EFBIG), as a full disk would. It is set in a child so the test process keeps its own.
TEST_F(SaveFaults, ADiskFullAtAnyLengthKeepsTheOldFile) {
  StartWithOldFile();
  for (size_t limit = 0; limit <= kNew.size(); limit += 7) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit lim{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
      ::setrlimit(RLIMIT_FSIZE, &lim);
      ::_exit(Files().Write(kName, kNew) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const bool wrote = WEXITSTATUS(status) == 0;
    EXPECT_EQ(wrote, limit >= kNew.size()) << limit;
    EXPECT_EQ(Files().Read(kName), limit >= kNew.size() ? kNew : kOld) << limit;
    if (!wrote) {
      ASSERT_TRUE(Files().Write(kName, kOld));
    }
  }
}

TEST_F(SaveFaults, ASaveKilledAtAnyStepLeavesTheOldOrTheNewFile) {
  StartWithOldFile();
  int steps = 0;
  morvant::faults::Killed outcome;
  const auto save = [] { Files().Write(kName, kNew); };
  while ((outcome = morvant::faults::KillAtCall(steps, save)) == morvant::faults::Killed::AtCall) {
    ExpectOldOrNew("killed at call " + std::to_string(steps));
    morvant::faults::AgeFiles(dir_);
    ++steps;
    ASSERT_LT(steps, 10000) << "the save never ends";
  }
  if (outcome == morvant::faults::Killed::CannotTrace)
    GTEST_SKIP() << "this system does not allow tracing";
  EXPECT_GE(steps, 5);                   // at least open, write, sync, close, rename
  EXPECT_EQ(Files().Read(kName), kNew);  // the save that ran through
  // A save that was cut short leaves its new file behind, which a later save takes away
  // once it is stale.
  ASSERT_TRUE(Files().Write(kName, kOld));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);
}

}  // namespace
}  // namespace platform
