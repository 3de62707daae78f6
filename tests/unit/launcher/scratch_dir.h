// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary directory made the current one for the length of a test, as the programs
// find every file by its name in the current directory.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/unit/support/scratch_directory.h"

namespace morvant::testing {

class ScratchDir {
 public:
  ScratchDir() : previous_(std::filesystem::current_path()) {
    path_ = testkit::MakeScratchDirectory();
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  const std::filesystem::path& path() const { return path_; }

  static void Write(const std::string& name, const std::string& bytes, bool executable = false) {
    std::ofstream(name, std::ios::binary) << bytes;
    using std::filesystem::perms;
    std::error_code ignored;
    std::filesystem::permissions(name, executable ? perms(0755) : perms(0644), ignored);
  }
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace morvant::testing
