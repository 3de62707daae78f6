// MORVANT and INSTALL as the player meets them, on a real (virtual) X server: the real
// programs in a scratch game directory with stand-in children, driven through XTest, the
// screen read back from the server.
#include <X11/keysym.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "x_driver.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using desktop_test::XDriver;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kTitleBackground = 0x007500;   // colour 1 of the title: 0, 29, 0
constexpr uint32_t kSwitchListYellow = 0xFFE700;  // the game's yellow: 63, 57, 0

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A game directory with the real title and stand-in children that log their start.
class GameDirectory {
 public:
  explicit GameDirectory(const std::string& ini) {
    std::string pattern = (fs::temp_directory_path() / "morvant-window-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    fs::copy_file(fs::path(MORVANT_DIST) / "MORVANT.HDR", dir_ / "MORVANT.HDR");
    std::ofstream(dir_ / "MORVANT.INI", std::ios::binary) << ini;
    StandIn("MORVANT.SUP", 20);
    StandIn("MORVANT.OVL", 0);
  }
  ~GameDirectory() { fs::remove_all(dir_); }
  // The real setup program and game of the build instead of the stand-ins, and the
  // game's data files beside them.
  void UseRealChildren() {
    for (const auto& entry : fs::directory_iterator(MORVANT_DIST)) {
      const std::string name = entry.path().filename().string();
      if (name == "MORVANT.INI" || name == "MORVANT.HDR") continue;
      fs::copy_file(entry.path(), dir_ / name, fs::copy_options::overwrite_existing);
    }
  }
  std::string Children() const { return Slurp(dir_ / "children.log"); }
  std::string Output() const { return Slurp(dir_ / "out.txt"); }

  // Starts the program in the directory, its standard output into out.txt.
  pid_t Start(const std::string& program) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "out.txt",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const std::string path = (fs::path(MORVANT_DIST) / program).string();
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

 private:
  void StandIn(const std::string& name, int code) {
    std::ofstream(dir_ / name) << "#!/bin/sh\necho " << name << " >> children.log\nexit " << code
                               << "\n";
    fs::permissions(dir_ / name, fs::perms::owner_all, fs::perm_options::add);
  }
  fs::path dir_;
};

bool Running(pid_t pid) {
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG) == 0;
}

// The program's exit status, waiting up to `seconds`; nothing when it is still running
// (it is then stopped).
std::optional<int> Finish(pid_t pid, double seconds) {
  const auto start = Clock::now();
  int status = 0;
  while (SecondsSince(start) < seconds) {
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return std::nullopt;
}

// Polls the window until its top left pixel shows `colour`; the seconds it took.
std::optional<double> WaitForColour(XDriver& x, Window w, uint32_t colour, double seconds) {
  const auto start = Clock::now();
  while (SecondsSince(start) < seconds) {
    if (x.PixelAt(w, 0, 0) == colour) return SecondsSince(start);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::nullopt;
}

TEST(LauncherWindow, ShowsTheTitleSoonAndAKeyCutsItShort) {
  XDriver x;
  ASSERT_TRUE(x.connected());
  GameDirectory game("IPATH=/games/morvant\r\n");
  const auto start = Clock::now();
  const pid_t pid = game.Start("MORVANT");
  ASSERT_GT(pid, 0);
  const auto w = x.FindWindow("MORVANT", 5.0);
  ASSERT_TRUE(w);
  const auto shown = WaitForColour(x, *w, kTitleBackground, 5.0);
  ASSERT_TRUE(shown) << "the title never came";
  const double toTitle = SecondsSince(start);
  x.Focus(*w);
  x.Tap(XK_space);
  const auto cut = Clock::now();
  while (SecondsSince(cut) < 5 && game.Children() != "MORVANT.OVL\n") {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const double afterKey = SecondsSince(cut);
  EXPECT_LT(afterKey, 1.0) << "the key did not end the title";
  EXPECT_EQ(Finish(pid, 10), 0);
  EXPECT_NE(game.Output().find("We hope you enjoyed the Halvorn!"), std::string::npos)
      << game.Output();
  std::cout << "figures: start to title on screen " << toTitle << " s, key to game " << afterKey
            << " s\n";
}

TEST(InstallerWindow, WaitsForCThenRunsSetupTheTitleAndTheGame) {
  XDriver x;
  ASSERT_TRUE(x.connected());
  GameDirectory game("IPATH=NONE\r\n");
  const pid_t pid = game.Start("INSTALL");
  ASSERT_GT(pid, 0);
  const auto w = x.FindWindow("MORVANT", 5.0);
  ASSERT_TRUE(w);
  x.Focus(*w);
  x.Tap(XK_x);
  x.Tap(XK_Return);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(game.Children(), "") << "a key other than C or Q went on";
  EXPECT_TRUE(Running(pid)) << "it should still wait at the prompt";
  x.Tap(XK_C, {XK_Shift_L});
  EXPECT_EQ(Finish(pid, 10), 0);
  EXPECT_EQ(game.Children(), "MORVANT.SUP\nMORVANT.OVL\n");
  EXPECT_NE(game.Output().find("We hope you enjoyed the Halvorn!"), std::string::npos);
  EXPECT_EQ(game.Output().find("Installation program for"), std::string::npos);
}

TEST(InstallerWindow, QEndsAtOnceWithoutAMessage) {
  XDriver x;
  ASSERT_TRUE(x.connected());
  GameDirectory game("IPATH=NONE\r\n");
  const pid_t pid = game.Start("INSTALL");
  ASSERT_GT(pid, 0);
  const auto w = x.FindWindow("MORVANT", 5.0);
  ASSERT_TRUE(w);
  x.Focus(*w);
  x.Tap(XK_q);
  EXPECT_EQ(Finish(pid, 5), 0);
  EXPECT_EQ(game.Children(), "");
  EXPECT_EQ(game.Output(), "");
}

// The peak resident memory of a running process, from /proc, in KiB (0 if unknown).
long PeakMemoryKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

// The first child process of `pid` (the program it is running), if any.
std::optional<pid_t> ChildOf(pid_t pid) {
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                         "/children");
  pid_t child = 0;
  if (children >> child) return child;
  return std::nullopt;
}

// The name of a running process's program.
std::string Command(pid_t pid) {
  std::string name = Slurp("/proc/" + std::to_string(pid) + "/comm");
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

// The whole chain with the real setup program and the real game: the title, the
// operating screen, the menu's QUIT and the closing message.
TEST(GameWindow, FromTheTitleToTheOperatingScreenAndBackOutThroughTheMenu) {
  const fs::path dist(MORVANT_DIST);
  if (!fs::exists(dist / "MORVANT.TBL") || !fs::exists(dist / "MORVANT.OVL")) {
    GTEST_SKIP() << "the game's layout files are not built yet";
  }
  XDriver x;
  ASSERT_TRUE(x.connected());
  GameDirectory game("IPATH=NONE\r\n");
  game.UseRealChildren();
  const auto start = Clock::now();
  const pid_t pid = game.Start("MORVANT");
  ASSERT_GT(pid, 0);

  // The launcher's window shows the title; the game then opens a window of its own.
  const auto title = x.FindWindow("MORVANT", 10.0);
  ASSERT_TRUE(title);
  ASSERT_TRUE(WaitForColour(x, *title, kTitleBackground, 10.0)) << "no title";
  const double toTitle = SecondsSince(start);
  const long launcherKiB = PeakMemoryKiB(pid);

  // The launcher gives up its window before it starts the game, which opens its own.
  std::optional<pid_t> gamePid;
  while (SecondsSince(start) < 30 && !(gamePid && Command(*gamePid) == "MORVANT.OVL")) {
    gamePid = ChildOf(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(gamePid) << "the game never started";
  std::optional<Window> ops;
  while (SecondsSince(start) < 30 && !ops) {
    const auto w = x.FindWindow("MORVANT", 0.1);
    int width = 0, height = 0;
    if (w) x.Size(*w, width, height);
    const int scale = std::max(1, width / 640);
    // The switch list's yellow form, where the title has none.
    if (w && x.PixelAt(*w, 250 * scale, 40 * scale) == kSwitchListYellow) ops = w;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(ops) << "the operating screen never came";
  const double toOperations = SecondsSince(start);
  const long gameKiB = PeakMemoryKiB(*gamePid);

  // Setup leaves the crew empty, so operations ask for it first.
  x.Focus(*ops);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (KeySym k : {XK_a, XK_b, XK_Return}) x.Tap(k);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  x.Tap(XK_m);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  x.Tap(XK_q);
  EXPECT_EQ(Finish(pid, 20), 0);
  EXPECT_NE(game.Output().find("We hope you enjoyed the Halvorn!"), std::string::npos)
      << game.Output();
  std::cout << "figures: start to title " << toTitle << " s, to the operating screen "
            << toOperations << " s; peak memory launcher " << launcherKiB << " KiB, game "
            << gameKiB << " KiB\n";
}

}  // namespace
