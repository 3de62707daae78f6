// SPDX-License-Identifier: GPL-3.0-or-later
// The game's files with Windows semantics: whole-or-nothing writes, names without regard
// to case, nothing read through a reparse point or from a device, and reads that fall
// back to the programs' folder without ever writing there.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/win32/win32_files.h"
#include "tests/unit/support/scratch_directory.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The terminating zero of a literal is left out, so sizes and comparisons cover the characters
// alone.
std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

// Binary mode keeps line endings as they are on disk. A file that cannot be opened reads as an
// empty string, so a missing file fails the comparison instead of throwing.
std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // A directory is listed in no promised order. In this sort "." comes before the letters, which
  // puts a leftover temporary file ahead of CREW.SAV.
  std::sort(names.begin(), names.end());
  return names;
}

// Two scratch folders: `dir` is the current one and stands for the game directory, while
// `programs` counts as the fallback only in a test that names it so.
struct Win32FilesTest : ::testing::Test {
  void SetUp() override {
    home = fs::current_path();
    dir = morvant::testkit::MakeScratchDirectory();
    programs = morvant::testkit::MakeScratchDirectory();
    fs::current_path(dir);
  }
  void TearDown() override {
    win32::SetReadFallbackFolder("");
    // Windows will not remove a directory that is some process's current one, so the step back
    // home comes before the removal.
    fs::current_path(home);
    fs::remove_all(dir);
    fs::remove_all(programs);
  }
  static void Make(const fs::path& path, std::string_view content) {
    // The unnamed stream closes at the end of the statement, so the file is complete and no longer
    // held open when the next step reads or replaces it.
    std::ofstream(path, std::ios::binary) << content;
  }
  fs::path home, dir, programs;
  Files files;
};

TEST_F(Win32FilesTest, AWriteReplacesTheFileOfAnyCaseUnderItsOwnNameAndLeavesNothingBeside) {
  Make("crew.sav", "old");
  ASSERT_TRUE(files.Write("CREW.SAV", Bytes("new contents")));
  // One entry rules out both a second file spelled CREW.SAV and a temporary file left beside it.
  EXPECT_EQ(Names(dir), std::vector<std::string>{"crew.sav"});
  EXPECT_EQ(Text("crew.sav"), "new contents");
  const auto read = files.Read("Crew.Sav");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, Bytes("new contents"));
}

TEST_F(Win32FilesTest, AWriteCutShortKeepsTheOldFileWholeAndTheNextTakesItsLeftoverAway) {
  Make("CREW.SAV", "precious");
  // The staged failure strikes before the new content is complete; -1 further down lifts it again.
  files.failWriteAfter = 3;
  EXPECT_FALSE(files.Write("CREW.SAV", Bytes("a longer new file")));
  EXPECT_EQ(Text("CREW.SAV"), "precious");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"CREW.SAV"});
  // What a killed save left behind goes with a later save of the name once it is stale;
  // another game's, just made, stays.
  Make(".CREW.SAV.abcdefghij.tmp", "half");
  // Both leftovers have names of one pattern, so age is what tells them apart: two minutes must
  // count as stale, a moment must not.
  fs::last_write_time(".CREW.SAV.abcdefghij.tmp", fs::file_time_type::clock::now() - std::chrono::minutes(2));
  Make(".CREW.SAV.klmnopqrst.tmp", "another game's, being written");
  files.failWriteAfter = -1;
  ASSERT_TRUE(files.Write("CREW.SAV", Bytes("whole")));
  EXPECT_EQ(Names(dir), (std::vector<std::string>{".CREW.SAV.klmnopqrst.tmp", "CREW.SAV"}));
  EXPECT_EQ(Text("CREW.SAV"), "whole");
}

TEST_F(Win32FilesTest, NamesWindowsWouldReadAsSomethingElseAreNoFilesOfOurs) {
  Make("DATA.TBL", "x");
  // Device names with and without an extension, a stream, the trailing dot and space that Windows
  // drops, a wildcard, a parent path and a drive-relative one. Several would reach DATA.TBL if
  // passed on as they are, hence the check of its content at the end.
  for (const char* name : {"CON", "NUL", "nul.txt", "DATA.TBL:stream", "DATA.TBL.", "DATA.TBL ", "*.TBL",
                           "..\\DATA.TBL", "C:DATA.TBL"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(files.Read(name).has_value());
    EXPECT_FALSE(files.Write(name, Bytes("y")));
  }
  EXPECT_EQ(Text("DATA.TBL"), "x");
}

TEST_F(Win32FilesTest, TheProgramsFolderIsReadWhereTheGameDirectoryHasNoFileAndNeverWritten) {
  Make(programs / "MORVANT.TBL", "installed");
  Make(programs / "CTVOICE.DRV", "driver");
  Make(programs / "MORVANT.INI", "fresh");
  Make("MORVANT.INI", "the player's");
  win32::SetReadFallbackFolder(programs.string());
  const auto table = files.Read("morvant.tbl");
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(*table, Bytes("installed"));
  EXPECT_TRUE(files.Exists("CTVOICE.DRV"));
  EXPECT_EQ(files.Find("*.DRV"), std::vector<std::string>{"CTVOICE.DRV"});
  // The player's own file wins, and is listed once.
  EXPECT_EQ(*files.Read("MORVANT.INI"), Bytes("the player's"));
  EXPECT_EQ(files.Find("*.INI"), std::vector<std::string>{"MORVANT.INI"});
  // A write lands in the game directory only.
  ASSERT_TRUE(files.Write("MORVANT.TBL", Bytes("mine")));
  EXPECT_EQ(Text(dir / "MORVANT.TBL"), "mine");
  // Both folders now hold the name, and the installed copy must be unchanged by the write.
  EXPECT_EQ(Text(programs / "MORVANT.TBL"), "installed");
}

TEST_F(Win32FilesTest, ALinkIsNeverReadThroughAndAWriteReplacesTheLinkNotItsTarget) {
  // The fallback folder is not set in this test, so a read could reach this file only through the
  // link.
  const fs::path outside = programs / "VICTIM";
  Make(outside, "precious");
  if (!::CreateSymbolicLinkW(L"CREW.SAV", outside.wstring().c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
    GTEST_SKIP() << "this system makes no symbolic links for us (error " << ::GetLastError() << ")";
  }
  EXPECT_FALSE(files.Read("CREW.SAV").has_value());
  ASSERT_TRUE(files.Write("CREW.SAV", Bytes("saved")));
  EXPECT_EQ(Text(outside), "precious");
  // Reading CREW.SAV back would give "saved" through a surviving link too, so the link itself has
  // to be looked at.
  EXPECT_FALSE(fs::is_symlink("CREW.SAV"));
  EXPECT_EQ(Text("CREW.SAV"), "saved");
}

}  // namespace
}  // namespace platform
