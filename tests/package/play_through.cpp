// SPDX-License-Identifier: GPL-3.0-or-later
// morvant-play-through OUT COMMAND [ARG...]: starts COMMAND (the installed `morvant`)
// with standard output into OUT and plays it as a player would on an X server: waits for
// the title and then the operating screen (colours read back from the server), enters a
// crew, opens the menu and quits. Ends with 0 when the game ran through to its end with
// code 0, and prints the seconds from the start to the title and to the operating screen.
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

#include "x_driver.h"

extern char** environ;

namespace {

using desktop_test::XDriver;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kTitleBackground = 0x007500;   // the title's colour 1
constexpr uint32_t kSwitchListYellow = 0xFFE700;  // the switch list's form

// Polls until `test` holds or `seconds` pass; the seconds since `start` when it held.
std::optional<double> Await(Clock::time_point start, double seconds,
                            const std::function<bool()>& test) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < deadline) {
    if (test()) return std::chrono::duration<double>(Clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::nullopt;
}

// Whether the game's window shows `colour` at the point (x, y) of the 640 x 480 picture,
// wherever the window puts the picture (scaled to fit, centred).
bool Shows(XDriver& x, int px, int py, uint32_t colour) {
  const auto w = x.FindWindow("MORVANT", 0);
  if (!w) return false;
  int width = 0, height = 0;
  x.Size(*w, width, height);
  const double scale = std::min(width / 640.0, height / 480.0);
  if (scale <= 0) return false;
  const int left = static_cast<int>((width - 640 * scale) / 2);
  const int top = static_cast<int>((height - 480 * scale) / 2);
  return x.PixelAt(*w, left + static_cast<int>((px + 0.5) * scale),
                   top + static_cast<int>((py + 0.5) * scale)) == colour;
}

void Type(XDriver& x, std::initializer_list<KeySym> keys) {
  if (const auto w = x.FindWindow("MORVANT", 0)) x.Focus(*w);
  for (KeySym k : keys) {
    x.Tap(k);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
}

pid_t Start(const char* out, char** argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out, O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int Fail(pid_t pid, const char* what) {
  std::fprintf(stderr, "play-through: %s\n", what);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT COMMAND [ARG...]\n", argv[0]);
    return 2;
  }
  XDriver x;
  if (!x.connected()) {
    std::fprintf(stderr, "play-through: no X display\n");
    return 1;
  }
  const auto start = Clock::now();
  const pid_t pid = Start(argv[1], argv + 2);
  if (pid <= 0) {
    std::fprintf(stderr, "play-through: cannot start %s\n", argv[2]);
    return 1;
  }
  const auto title = Await(start, 30, [&] { return Shows(x, 320, 20, kTitleBackground); });
  if (!title) return Fail(pid, "the title never came");
  const auto operations =
      Await(start, 30, [&] { return Shows(x, 250, 40, kSwitchListYellow); });
  if (!operations) return Fail(pid, "the operating screen never came");

  // Setup leaves the crew empty, so the game asks for one first.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Type(x, {XK_a, XK_b, XK_Return, XK_m, XK_q});
  // A closing screen that waits for a key gets one now and then.
  int status = 0;
  auto nudged = Clock::now();
  const auto ended = Await(start, 20, [&] {
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    if (Clock::now() - nudged > std::chrono::seconds(3)) {
      Type(x, {XK_Return});
      nudged = Clock::now();
    }
    return false;
  });
  if (!ended) return Fail(pid, "the game did not end after QUIT");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "play-through: the command ended with status %d\n", status);
    return 1;
  }
  std::printf("to the title %.2f s, to the operating screen %.2f s\n", *title, *operations);
  return 0;
}
