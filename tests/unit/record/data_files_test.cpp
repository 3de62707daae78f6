// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/record/fingerprint.h"

namespace platform::record {
namespace {

namespace fs = std::filesystem;

// A recording made in a player's directory names the installed data the game read too,
// and the game directory's own copy of a name in place of the installed one.
TEST(DataFiles, CountTheInstalledDataTheGameDirectoryLacks) {
  const fs::path old = fs::current_path();
  const fs::path top = fs::temp_directory_path() / ("morvant-data-files-" + std::to_string(::getpid()));
  fs::remove_all(top);
  fs::create_directories(top / "share");
  fs::create_directories(top / "player");
  std::ofstream(top / "share" / "MORVANT.TBL") << "installed track";
  std::ofstream(top / "share" / "MORVANT.DAT") << "installed cars";
  // The unpacked Windows folder holds the programs beside the data.
  for (const char* program : {"MORVANT.EXE", "MORVANT.OVL", "MORVANT.SUP", "INSTALL.EXE"}) {
    std::ofstream(top / "share" / program) << "a program";
  }
  std::ofstream(top / "player" / "MORVANT.DAT") << "own cars";
  fs::current_path(top / "player");
  Files::SetInstalledGame((top / "share").string(), "");
  const std::vector<DataFile> files = DataFiles("");
  Files::SetInstalledGame("", "");
  fs::current_path(old);
  fs::remove_all(top);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "MORVANT.DAT");
  EXPECT_EQ(files[0].checksum, Checksum("own cars"));
  EXPECT_EQ(files[1].name, "MORVANT.TBL");
  EXPECT_EQ(files[1].checksum, Checksum("installed track"));
}

}  // namespace
}  // namespace platform::record
