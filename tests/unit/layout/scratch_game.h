// A fresh game on a host that does nothing, run in a scratch directory of its own so that
// each test writes exactly the data files it means to.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "game/shell/game.h"
#include "platform/platform.h"

namespace morvant::testkit {

// Time here is simulated: it starts at 0 and advances only by what Idle and Sleep are asked to
// wait, so waits cost no real time and runs repeat exactly.
class QuietHost : public platform::Host {
 public:
  double Now() override { return now_; }
  double StartTimeOfDay() override { return 8 * 3600; }
  platform::Date StartDate() override { return {}; }
  bool PollEvent(platform::HostEvent&) override { return false; }
  void Idle(double seconds) override { now_ += seconds; }
  void Sleep(double seconds) override { now_ += seconds; }
  bool OpenScreen() override { return true; }
  void CloseScreen() override {}
  void Present(const uint32_t*) override {}
  void WriteText(std::string_view) override {}
  bool HasPointingDevice() override { return false; }

 private:
  double now_ = 0;
};

// A derived SetUp must call this one before it writes files, or they land in the directory the
// tests were started from.
class ScratchGame : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "morvant-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real directory name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // Leave the directory before deleting it; the next SetUp needs a valid current path to
    // remember.
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
  }
  static void WriteFile(const std::string& name, std::string_view bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a loader opens it.
    std::ofstream(name, std::ios::binary).write(bytes.data(), bytes.size());
  }

  // Declaration order matters: platform is built from host and g from platform.
  QuietHost host;
  platform::Platform platform{host};
  Game g{platform};

 private:
  std::filesystem::path home_, dir_;
};

}  // namespace morvant::testkit
