// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh game on the test backend, run in a scratch directory of its own so that each
// test writes exactly the data files it means to.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/unit/support/scratch_directory.h"
#include "tests/unit/support/test_host.h"

namespace morvant::testkit {

class ScratchGame : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    dir_ = MakeScratchDirectory();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
  }
  static void WriteFile(const std::string& name, std::string_view bytes) {
    std::ofstream(name, std::ios::binary).write(bytes.data(), bytes.size());
  }

  morvant::testing::TestGame test;
  Game& g = test.g();

 private:
  std::filesystem::path home_, dir_;
};

}  // namespace morvant::testkit
