// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the desktop backend on an X server:
//   desktop_probe idle SECONDS   open the window and wait for a key as the programs'
//                                idle reads do (prints "ready" once the window is up)
//   desktop_probe latency N      N keys typed through XTest: from sending each key to
//                                the frame it causes being presented
//   desktop_probe rss            resident memory with the window open and a frame shown
//   desktop_probe frames SECONDS a new frame every 1/60 s (the most the platform shows):
//                                processor use and the time one Present takes
// The renderer is SDL's choice for SDL_RENDER_DRIVER, software when unset.
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "platform/pacing.h"
#include "platform/sdl/sdl_host.h"
#include "x_driver.h"

namespace {

using platform::HostEvent;
using platform::sdl::SdlHost;

std::vector<uint32_t> Frame(uint32_t colour) {
  return std::vector<uint32_t>(640 * 480, colour);
}

// One idle read of the programs: take what is there, else wait a little.
bool ReadKey(SdlHost& host, bool& quit) {
  HostEvent e;
  while (host.PollEvent(e)) {
    if (e.type == HostEvent::Type::Quit) quit = true;
    if (e.type == HostEvent::Type::Key || quit) return true;
  }
  host.Idle(platform::kIdleWaitSeconds);
  return false;
}

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

int Idle(SdlHost& host, double seconds) {
  auto frame = Frame(0xFF204060u);
  host.Present(frame.data());
  std::printf("ready %s\n", host.RendererName().c_str());
  std::fflush(stdout);
  bool quit = false;
  while (host.Now() < seconds && !ReadKey(host, quit)) {
  }
  return 0;
}

int Latency(SdlHost& host, int count) {
  desktop_test::XDriver x;
  auto window = x.FindWindow("MORVANT", 5.0);
  if (!window) return 1;
  x.Focus(*window);
  std::vector<double> ms;
  for (int i = 0; i < count; ++i) {
    auto start = std::chrono::steady_clock::now();
    x.Tap(XK_a);
    bool quit = false;
    while (!ReadKey(host, quit)) {
    }
    auto frame = Frame(0xFF000000u | static_cast<uint32_t>(i * 0x010203));
    host.Present(frame.data());
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    host.Sleep(0.02);  // keys typed apart, as a player types them
  }
  std::sort(ms.begin(), ms.end());
  std::printf("latency %s n=%d median %.2f ms p95 %.2f ms max %.2f ms\n",
              host.RendererName().c_str(), count, ms[ms.size() / 2], ms[ms.size() * 95 / 100],
              ms.back());
  return 0;
}

int Resident(SdlHost& host) {
  auto frame = Frame(0xFF336699u);
  host.Present(frame.data());
  host.Sleep(1.0);
  host.Present(frame.data());
  std::printf("rss %s %ld KiB\n", host.RendererName().c_str(), ResidentKiB());
  return 0;
}

int Frames(SdlHost& host, double seconds) {
  std::vector<uint32_t> frame = Frame(0xFF000000u);
  double presenting = 0;
  int count = 0;
  std::clock_t cpuStart = std::clock();
  double start = host.Now();
  for (double next = start; host.Now() < start + seconds; next += 1.0 / 60) {
    std::fill(frame.begin(), frame.end(), 0xFF000000u | static_cast<uint32_t>(count * 0x030507));
    double before = host.Now();
    host.Present(frame.data());
    presenting += host.Now() - before;
    ++count;
    host.Sleep(std::max(0.0, next + 1.0 / 60 - host.Now()));
  }
  double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  std::printf("frames %s: %d in %.0f s, %.1f%% of one core, one Present %.2f ms\n",
              host.RendererName().c_str(), count, seconds, 100 * cpu / seconds,
              1000 * presenting / count);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  double arg = argc > 2 ? std::atof(argv[2]) : 0;
  SdlHost host;
  if (!host.OpenScreen()) return 1;
  if (mode == "idle") return Idle(host, arg > 0 ? arg : 15);
  if (mode == "latency") return Latency(host, arg > 0 ? static_cast<int>(arg) : 50);
  if (mode == "rss") return Resident(host);
  if (mode == "frames") return Frames(host, arg > 0 ? arg : 5);
  std::fprintf(stderr, "usage: desktop_probe idle SECONDS | latency N | rss | frames SECONDS\n");
  return 2;
}
