// SPDX-License-Identifier: GPL-3.0-or-later
// Key to screen, measured from outside as the player sees it: an XTest key press sent to
// the window titled TITLE, then the window's pixels read back from the X server until a
// band of rows changes.
//   screen_latency TITLE KEYS N TOP BOTTOM
// KEYS are X key names taken in turn (Right,Left: back and forth); N presses, 150 ms
// apart as a player's; TOP..BOTTOM the rows of the window watched (the rest of the
// picture may blink or tick meanwhile). Prints the median, 95th percentile and largest
// time in ms; a press that changes nothing within a second counts as lost.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "x_driver.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<KeySym> KeysNamed(const std::string& list) {
  std::vector<KeySym> keys;
  std::stringstream in(list);
  for (std::string name; std::getline(in, name, ',');) keys.push_back(XStringToKeysym(name.c_str()));
  return keys;
}

std::vector<uint32_t> Band(desktop_test::XDriver& x, Window w, int top, int bottom) {
  int width = 0, height = 0;
  return x.Capture(w, width, height, top, bottom - top + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: screen_latency TITLE KEYS N TOP BOTTOM\n");
    return 2;
  }
  desktop_test::XDriver x;
  auto window = x.connected() ? x.FindWindow(argv[1], 10.0) : std::nullopt;
  if (!window) {
    std::fprintf(stderr, "no window titled %s\n", argv[1]);
    return 1;
  }
  const std::vector<KeySym> keys = KeysNamed(argv[2]);
  const int count = std::atoi(argv[3]), top = std::atoi(argv[4]), bottom = std::atoi(argv[5]);
  x.Focus(*window);
  std::vector<double> ms;
  int lost = 0;
  for (int i = 0; i < count; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const std::vector<uint32_t> before = Band(x, *window, top, bottom);
    const auto start = Clock::now();
    x.Tap(keys[i % keys.size()]);
    double took = -1;
    while (took < 0) {
      const double now = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (Band(x, *window, top, bottom) != before) took = now;
      if (now > 1000) break;
    }
    if (took < 0) {
      ++lost;
    } else {
      ms.push_back(took);
    }
  }
  if (ms.empty()) {
    std::printf("%s %s: no change seen\n", argv[1], argv[2]);
    return 1;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%s %s: n=%zu median %.2f ms p95 %.2f ms max %.2f ms lost %d\n", argv[1], argv[2],
              ms.size(), ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back(), lost);
  return 0;
}
