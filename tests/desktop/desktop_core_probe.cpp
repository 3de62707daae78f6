// SPDX-License-Identifier: GPL-3.0-or-later
// Measurements through the whole platform, as the game waits for the player:
//   desktop_core_probe idle SECONDS   a program in the graphics mode reading keys with
//                                     Inkey until one comes (prints "ready platform")
//   desktop_core_probe latency N      N keys typed through XTest: from sending each key
//                                     to the X server showing what the program drew for
//                                     it (the program reads keys on, as the game does;
//                                     a second connection watches the window, so the
//                                     time is not held up by the program's next read)
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_main.h"
#include "x_driver.h"

namespace {

using platform::Platform;
using Clock = std::chrono::steady_clock;

void DrawRow(Platform& p, int colour) {
  for (int x = 0; x < 640; ++x) p.video.SetPixel(x, 240, colour);
}

int Idle(Platform& p, double seconds) {
  DrawRow(p, 14);
  p.Present();
  std::printf("ready platform\n");
  std::fflush(stdout);
  while (p.Now() < seconds && p.Inkey().empty()) {
  }
  return 0;
}

int Latency(Platform& p, int count) {
  desktop_test::XDriver x;
  auto window = x.FindWindow("MORVANT", 5.0);
  if (!window) return 1;
  x.Focus(*window);
  desktop_test::XDriver watch;  // the watcher thread's own connection
  std::vector<double> ms;
  for (int i = 0; i < count; ++i) {
    int colour = i % 2 ? 15 : 12;  // white, or the default palette's light red
    uint32_t shown = colour == 15 ? 0xFFFFFFu : 0xFF5555u;
    p.PauseSeconds(0.03);  // a player's keys come apart; the last frame is long shown
    std::atomic<bool> watching{true};
    std::atomic<double> shownMs{-1};
    auto start = Clock::now();
    std::thread watcher([&] {
      while (watching) {
        if (watch.PixelAt(*window, 2 * 320, 2 * 240) == shown) {
          shownMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
          return;
        }
      }
    });
    x.Tap(XK_a);
    while (p.Inkey().empty()) {
    }
    DrawRow(p, colour);
    const auto give_up = Clock::now() + std::chrono::seconds(5);
    while (shownMs < 0 && Clock::now() < give_up) p.Inkey();
    watching = false;
    watcher.join();
    if (shownMs < 0) {
      std::fprintf(stderr, "the drawn row never reached the screen\n");
      return 1;
    }
    ms.push_back(shownMs);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("latency platform n=%d median %.2f ms p95 %.2f ms max %.2f ms\n", count,
              ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  double arg = argc > 2 ? std::atof(argv[2]) : 0;
  if (mode != "idle" && mode != "latency") {
    std::fprintf(stderr, "usage: desktop_core_probe idle SECONDS | latency N\n");
    return 2;
  }
  return platform::sdl::RunOnDesktop([&](Platform& p) {
    if (!p.SetMode(platform::kModeGraphics)) return 1;
    if (mode == "idle") return Idle(p, arg > 0 ? arg : 15);
    return Latency(p, arg > 0 ? static_cast<int>(arg) : 50);
  });
}
