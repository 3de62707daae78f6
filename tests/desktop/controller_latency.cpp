// SPDX-License-Identifier: GPL-3.0-or-later
// A game controller's button to the screen against a key's, in one run: the desktop host
// with SDL's virtual joystick plugged in, A (Enter) and the Enter key taken in turn; each
// press answered by a new frame, timed until the X server shows it.
//   controller_latency N
// Prints the median and the largest time in ms for each.
#include <SDL.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_host.h"
#include "x_driver.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

bool EnterArrives(platform::sdl::SdlHost& host) {
  const auto start = Clock::now();
  platform::HostEvent e;
  while (Ms(start) < 2000) {
    while (host.PollEvent(e)) {
      if (e.type == platform::HostEvent::Type::Key && e.key.ch == 13) return true;
    }
    host.Idle(0.05);
  }
  return false;
}

void Report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) return;
  std::printf("%s to screen: median %.1f ms, largest %.1f ms over %zu\n", what, ms[ms.size() / 2],
              ms.back(), ms.size());
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// The host waiting as a game waits for a key, over a few seconds.
void IdleCost(platform::sdl::SdlHost& host, const char* what) {
  constexpr double kSeconds = 5;
  const double cpu = CpuSeconds();
  const auto start = Clock::now();
  platform::HostEvent e;
  while (Ms(start) < kSeconds * 1000) {
    while (host.PollEvent(e)) {
    }
    host.Idle(1.0);
  }
  std::printf("%s: %.3f%% of one core over %.0f s\n", what,
              (CpuSeconds() - cpu) / (Ms(start) / 1000) * 100, kSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 30;
  platform::sdl::SdlHost host;
  desktop_test::XDriver x;
  if (!x.connected() || !host.OpenScreen()) return 1;
  const auto window = x.FindWindow("MORVANT", 10.0);
  if (!window) return 1;
  x.Focus(*window);
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  SDL_Joystick* pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  if (!pad) return 1;
  // The host opens the pad as SDL announces it.
  for (int i = 0; i < 50 && host.controllers().count() == 0; ++i) {
    platform::HostEvent e;
    while (host.PollEvent(e)) {
    }
    host.Idle(0.02);
  }
  std::vector<uint32_t> frame(640 * 480);
  std::vector<double> padMs, keyMs;
  for (int i = 0; i < 2 * n; ++i) {
    const bool byPad = i % 2 == 0;
    const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(0x203040 + i * 0x010203);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // a player's pace
    const auto start = Clock::now();
    if (byPad) {
      SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    } else {
      x.Tap(XK_Return);
    }
    const bool arrived = EnterArrives(host);
    if (byPad) {
      // A virtual pad reports its state when looked at: the release is let be seen
      // before the next press.
      SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
      for (int k = 0; k < 3; ++k) host.Idle(0.02);
    }
    if (!arrived) continue;
    std::fill(frame.begin(), frame.end(), colour);
    host.Present(frame.data());
    while (x.PixelAt(*window, 640, 480) != (colour & 0xFFFFFFu) && Ms(start) < 2000) {
    }
    (byPad ? padMs : keyMs).push_back(Ms(start));
  }
  Report("controller A", padMs);
  Report("Enter key", keyMs);
  // What waiting costs with a pad plugged in (SDL then polls it) and with none.
  IdleCost(host, "idle with the pad plugged in");
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  IdleCost(host, "idle with no pad");
  return 0;
}
