// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT and INSTALL as the player meets them, on a real (virtual) X server: the real
// programs in a scratch copy of the game directory, driven through XTest, the screen read
// back from the server. The game and the setup program run inside the launcher, in its
// one window; a quick click on the game's buttons and switches counts once.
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
#include <vector>

#include "x_driver.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using desktop_test::XDriver;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kTitleBackground = 0x007500;   // colour 1 of the title: 0, 29, 0
constexpr uint32_t kSwitchListYellow = 0xFFE700;  // the game's yellow: 63, 57, 0
constexpr uint32_t kTextBlue = 0x0000AA;          // the setup dialogue's paper
constexpr uint32_t kTextGrey = 0xAAAAAA;          // its title bar
constexpr uint32_t kQuestionBlue = 0x000080;      // the close box's question, on the host's band

constexpr char kReadySettings[] =
    "IPATH=.\r\nSDEVICE=3\r\nSDRVPATH=CTVOICE.DRV\r\nSBPARMS=A220 I5 D1\r\nSPEED=30\r\n"
    "PDEVICE=MOUSE\r\nMAXCARS=4\r\nMSGACK=KEY\r\nSCRNSCRL=2\r\nCLOCK=ON\r\nCREW=ABC\r\n";

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A scratch copy of the game directory of the build, with its own settings file.
class GameDirectory {
 public:
  explicit GameDirectory(const std::string& ini) {
    std::string pattern = (fs::temp_directory_path() / "morvant-window-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    fs::copy(MORVANT_DIST, dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ofstream(dir_ / "MORVANT.INI", std::ios::binary) << ini;
  }
  // A program a failed test left running is stopped, so that its window cannot stand
  // in for the next test's.
  ~GameDirectory() {
    for (pid_t pid : started_) {
      if (::waitpid(pid, nullptr, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
    }
    fs::remove_all(dir_);
  }
  std::string Settings() const { return Slurp(dir_ / "MORVANT.INI"); }
  std::string Output() const { return Slurp(dir_ / "out.txt"); }

  // Starts the program in the directory, its standard output into out.txt.
  pid_t Start(const std::string& program) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "out.txt",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const std::string path = (dir_ / program).string();
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pid > 0) started_.push_back(pid);
    return pid;
  }

 private:
  fs::path dir_;
  std::vector<pid_t> started_;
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

// The program's one window, watched: every look at the screen checks that it is still
// the window the chain started with, so a window that closed and opened again (a flash
// of the desktop) is seen even between the moments the test looks for.
class ChainWindow {
 public:
  ChainWindow(XDriver& x, Window w) : x_(x), w_(w) {}
  Window id() const { return w_; }
  bool alwaysTheSame() const { return same_; }

  // The colour of picture pixel (px, py), wherever the 640 x 480 picture sits in the
  // window (the largest 4:3 area, centred).
  uint32_t Pixel(int px, int py) {
    const auto [x, y] = Place().InWindow(px, py);
    return x_.PixelAt(w_, x, y);
  }
  // Picture rows top to top + rows - 1 as the server shows them, a colour per picture
  // pixel (the middle of its area in the window); empty when they cannot be read.
  std::vector<uint32_t> Rows(int top, int rows) {
    Check();
    const PicturePlace place = Place();
    const int windowTop = place.InWindow(0, top).second;
    const int windowRows = place.InWindow(0, top + rows - 1).second - windowTop + 1;
    int width = 0, height = 0;
    const auto shown = x_.Capture(w_, width, height, windowTop, windowRows);
    if (shown.empty() || width != place.width) return {};
    std::vector<uint32_t> picture;
    for (int py = top; py < top + rows; ++py) {
      for (int px = 0; px < 640; ++px) {
        const auto [x, y] = place.InWindow(px, py);
        picture.push_back(shown[static_cast<size_t>(y - windowTop) * width + x]);
      }
    }
    return picture;
  }
  // Puts the pointer on picture pixel (px, py) and gives the program time to see it.
  void PointAt(int px, int py) {
    Check();
    const auto [x, y] = Place().InWindow(px, py);
    x_.MovePointer(w_, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // Waits up to `seconds` until picture pixel (px, py) shows `colour`; the seconds it took.
  std::optional<double> WaitFor(int px, int py, uint32_t colour, double seconds) {
    const auto start = Clock::now();
    while (SecondsSince(start) < seconds) {
      Check();
      if (Pixel(px, py) == colour) return SecondsSince(start);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
  }
  void Tap(KeySym k, const std::vector<KeySym>& modifiers = {}) {
    Check();
    x_.Focus(w_);
    x_.Tap(k, modifiers);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the program reads it
  }

 private:
  struct PicturePlace {
    int width = 0, height = 0;
    // The window pixel in the middle of picture pixel (px, py).
    std::pair<int, int> InWindow(int px, int py) const {
      const double scale = std::min(width / 640.0, height / 480.0);
      return {static_cast<int>((width - 640 * scale) / 2 + (px + 0.5) * scale),
              static_cast<int>((height - 480 * scale) / 2 + (py + 0.5) * scale)};
    }
  };
  PicturePlace Place() {
    PicturePlace place;
    x_.Size(w_, place.width, place.height);
    return place;
  }
  void Check() {
    const auto now = x_.FindWindow("MORVANT", 0);
    if (!now || *now != w_) same_ = false;
  }
  XDriver& x_;
  Window w_;
  bool same_ = true;
};

// The picture's points that tell the screens apart: the title's green at the top left,
// the switch list's yellow, the setup dialogue's blue paper and grey title bar.
constexpr int kTitleX = 2, kTitleY = 2;
constexpr int kListX = 250, kListY = 40;
constexpr int kPaperX = 2, kPaperY = 60, kBarX = 2, kBarY = 44;
// The goodbye's banner: the top line of its box, in the second text row.
constexpr int kBannerX = 12, kBannerY = 40 + 16 + 7;

// How many pixels of a switch-list line are not the list's yellow: its text.
int TextOnSwitchListLine(ChainWindow& w, int line) {
  int ink = 0;
  const int top = 37 + 12 * line;
  for (int y = top; y < top + 10; y += 2) {
    for (int x = 280; x < 440; x += 2) ink += w.Pixel(x, y) != kSwitchListYellow;
  }
  return ink;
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

TEST(LauncherWindow, ShowsTheTitleSoonAKeyCutsItShortAndTheGoodbyeStaysForAKey) {
  XDriver x;
  ASSERT_TRUE(x.connected());
  GameDirectory game(kReadySettings);
  const auto start = Clock::now();
  const pid_t pid = game.Start("MORVANT");
  ASSERT_GT(pid, 0);
  const auto found = x.FindWindow("MORVANT", 5.0);
  ASSERT_TRUE(found);
  ChainWindow w(x, *found);
  ASSERT_TRUE(w.WaitFor(kTitleX, kTitleY, kTitleBackground, 5.0)) << "the title never came";
  const double toTitle = SecondsSince(start);
  w.Tap(XK_space);
  const auto cut = Clock::now();
  const auto toGame = w.WaitFor(kListX, kListY, kSwitchListYellow, 5.0);
  ASSERT_TRUE(toGame) << "the key did not end the title";
  const double afterKey = SecondsSince(cut);
  const long peakKiB = PeakMemoryKiB(pid);
  w.Tap(XK_m);
  w.Tap(XK_q);
  ASSERT_TRUE(w.WaitFor(kBannerX, kBannerY, kTextGrey, 5.0)) << "no goodbye";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(Running(pid)) << "the goodbye must stay in the window";
  EXPECT_NE(game.Output().find("We hope you enjoyed the Halvorn!"), std::string::npos)
      << game.Output();
  w.Tap(XK_Return);
  EXPECT_EQ(Finish(pid, 5), 0);
  EXPECT_TRUE(w.alwaysTheSame());
  std::cout << "figures: start to title on screen " << toTitle << " s, key to the operating "
            << "screen " << afterKey << " s, peak memory of the chain " << peakKiB << " KiB\n";
}

// The close box during an assignment asks on the bottom line first; a second close
// while it asks ends the game as its QUIT does.
void CloseDuringAnAssignment(XDriver& x, ChainWindow& w) {
  x.RequestClose(w.id());
  EXPECT_TRUE(w.WaitFor(4, 472, kQuestionBlue, 5.0)) << "the close box did not ask";
  x.RequestClose(w.id());
}

TEST(InstallerWindow, WaitsForCThenRunsTheSetupDialogueTheTitleAndTheGame) {
  XDriver x;
  ASSERT_TRUE(x.connected());
  GameDirectory game("IPATH=NONE\r\n");
  const pid_t pid = game.Start("INSTALL");
  ASSERT_GT(pid, 0);
  const auto found = x.FindWindow("MORVANT", 5.0);
  ASSERT_TRUE(found);
  ChainWindow w(x, *found);
  w.Tap(XK_x);
  w.Tap(XK_Return);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(Running(pid)) << "it should still wait at the prompt";
  EXPECT_NE(w.Pixel(kPaperX, kPaperY), kTextBlue) << "a key other than C or Q went on";
  w.Tap(XK_C, {XK_Shift_L});
  ASSERT_TRUE(w.WaitFor(kPaperX, kPaperY, kTextBlue, 5.0)) << "no setup dialogue";
  w.Tap(XK_Escape);  // the values as they are: the defaults
  ASSERT_TRUE(w.WaitFor(kTitleX, kTitleY, kTitleBackground, 5.0)) << "no title after setup";
  ASSERT_TRUE(w.WaitFor(kListX, kListY, kSwitchListYellow, 10.0)) << "no game after the title";
  EXPECT_NE(game.Settings().find("MAXCARS=4\r\n"), std::string::npos) << game.Settings();
  CloseDuringAnAssignment(x, w);  // the game's QUIT, then the chain's end at once
  EXPECT_EQ(Finish(pid, 10), 0);
  EXPECT_NE(game.Output().find("We hope you enjoyed the Halvorn!"), std::string::npos);
  EXPECT_EQ(game.Output().find("Installation program for"), std::string::npos);
  EXPECT_TRUE(w.alwaysTheSame());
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
  EXPECT_EQ(game.Output(), "");
  EXPECT_EQ(game.Settings(), "IPATH=NONE\r\n") << "nothing was run";
}

// A window manager for the length of a test, when one is installed.
class WindowManager {
 public:
  WindowManager() {
    const char* path = "/usr/bin/openbox";
    if (::access(path, X_OK) != 0) return;
    char* const argv[] = {const_cast<char*>(path), const_cast<char*>("--sm-disable"), nullptr};
    if (posix_spawn(&pid_, path, nullptr, nullptr, argv, environ) != 0) pid_ = -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // it takes the screen
  }
  ~WindowManager() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// MORVANT in a copy of the game directory, without or with a window manager (the
// parameter), taken past the title to the operating screen of a new game.
class GameInWindow : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.connected());
    if (GetParam()) {
      manager.emplace();
      if (!manager->running()) GTEST_SKIP() << "no openbox";
    }
    pid = game.Start("MORVANT");
    ASSERT_GT(pid, 0);
    const auto found = x.FindWindow("MORVANT", 5.0);
    ASSERT_TRUE(found);
    window.emplace(x, *found);
    ASSERT_TRUE(window->WaitFor(kTitleX, kTitleY, kTitleBackground, 5.0)) << "no title";
    window->Tap(XK_space);
    ASSERT_TRUE(window->WaitFor(kListX, kListY, kSwitchListYellow, 5.0)) << "no operating screen";
  }

  XDriver x;
  std::optional<WindowManager> manager;
  GameDirectory game{kReadySettings};
  pid_t pid = -1;
  std::optional<ChainWindow> window;
};

// The whole chain in one window: title, game, the run options from the menu, the setup
// dialogue (which changes the most cars to 1), the title again, and the game with one
// car; the same window all the way, with and without a window manager.
class OneWindow : public GameInWindow {};

TEST_P(OneWindow, FromTheTitleThroughTheSetupDialogueAndBackToTheGame) {
  ChainWindow& w = *window;

  // The menu's run options: the game asks first; Enter lets the assignment end.
  w.Tap(XK_m);
  w.Tap(XK_o);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_NE(w.Pixel(kPaperX, kPaperY), kTextBlue) << "it went without asking";
  w.Tap(XK_Return);
  ASSERT_TRUE(w.WaitFor(kBarX, kBarY, kTextGrey, 5.0)) << "no setup dialogue";
  ASSERT_TRUE(w.WaitFor(kPaperX, kPaperY, kTextBlue, 1.0));

  // The cars line by its letter, down to 1 with the left arrow, Enter saves.
  w.Tap(XK_c);
  for (int i = 0; i < 3; ++i) w.Tap(XK_Left);
  w.Tap(XK_Return);
  ASSERT_TRUE(w.WaitFor(kTitleX, kTitleY, kTitleBackground, 5.0)) << "no title after setup";
  EXPECT_NE(game.Settings().find("MAXCARS=1\r\n"), std::string::npos) << game.Settings();
  w.Tap(XK_space);
  ASSERT_TRUE(w.WaitFor(kListX, kListY, kSwitchListYellow, 5.0)) << "no game after setup";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_GT(TextOnSwitchListLine(w, 0), 0) << "one car to switch";
  EXPECT_EQ(TextOnSwitchListLine(w, 1), 0) << "and only one";

  w.Tap(XK_m);
  w.Tap(XK_q);
  ASSERT_TRUE(w.WaitFor(kBannerX, kBannerY, kTextGrey, 5.0)) << "no goodbye";
  w.Tap(XK_space);
  EXPECT_EQ(Finish(pid, 5), 0);
  EXPECT_TRUE(w.alwaysTheSame()) << "the window closed or changed on the way";
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, OneWindow, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "NoManager"; });

// The schematic window of the operating screen, picture rows 168 to 367.
constexpr int kSchematicTop = 168, kSchematicRows = 200;

// The schematic as shown, once it differs from `before` and has stayed the same for a
// moment (a scroll or a throw is drawn in several steps); nothing when it never changes.
std::optional<std::vector<uint32_t>> SchematicAfterChange(ChainWindow& w,
                                                          const std::vector<uint32_t>& before,
                                                          double seconds) {
  const auto start = Clock::now();
  std::vector<uint32_t> last = before;
  auto lastChange = Clock::now();
  while (SecondsSince(start) < seconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto now = w.Rows(kSchematicTop, kSchematicRows);
    if (now.empty()) continue;  // a read that failed (the window changing size)
    if (now != last) {
      last = std::move(now);
      lastChange = Clock::now();
    } else if (last != before && SecondsSince(lastChange) > 0.4) {
      return last;
    }
  }
  return std::nullopt;
}

// Whether `after` is `before` moved `columns` picture pixels to the left (the columns
// that come in at the right edge are not compared).
bool MovedLeft(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
               int columns) {
  for (int y = 0; y < kSchematicRows; ++y) {
    for (int x = 0; x + columns < 640; ++x) {
      if (after[y * 640 + x] != before[y * 640 + x + columns]) return false;
    }
  }
  return true;
}

// A press and its release sent together (a quick tap on a touchpad) on a command button
// and on a switch of the schematic: each acts exactly once, seen in what the window shows.
class ZeroHoldClick : public GameInWindow {};

TEST_P(ZeroHoldClick, OnAButtonAndOnASwitchActsOnce) {
  ChainWindow& w = *window;

  // The third button steps the view two columns (16 pixels) right; a new game shows
  // the line's left end, so there is room for it.
  w.PointAt(3 + 49 * 2 + 22, 416 + 16);
  const auto start = w.Rows(kSchematicTop, kSchematicRows);
  ASSERT_FALSE(start.empty());
  x.Click(1);
  const auto stepped = SchematicAfterChange(w, start, 3.0);
  ASSERT_TRUE(stepped) << "the click on the button was lost";
  EXPECT_TRUE(MovedLeft(start, *stepped, 16)) << "not one step";
  EXPECT_FALSE(MovedLeft(start, *stepped, 32)) << "two steps";

  // Switch 2 of the line, free at the start of every assignment, where the view now
  // shows it: a click throws it, a second click throws it back.
  w.PointAt(592 - 16, 288);
  const auto lined = w.Rows(kSchematicTop, kSchematicRows);
  x.Click(1);
  const auto thrown = SchematicAfterChange(w, lined, 3.0);
  ASSERT_TRUE(thrown) << "the click on the switch was lost, or threw it twice";
  x.Click(1);
  const auto back = SchematicAfterChange(w, *thrown, 3.0);
  ASSERT_TRUE(back) << "the second click on the switch was lost, or threw it twice";
  EXPECT_TRUE(*back == lined) << "the two clicks did not throw it over and back";

  CloseDuringAnAssignment(x, w);
  EXPECT_EQ(Finish(pid, 10), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ZeroHoldClick, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "NoManager"; });

}  // namespace
