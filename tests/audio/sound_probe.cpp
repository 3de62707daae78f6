// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the desktop backend's sound: the delay from handing a clip over to the audio
// device taking its first samples, the gap a sound of several clips leaves between them,
// and the processor time a playing sound costs. Run with SDL_AUDIODRIVER set as wanted
// (dummy needs no sound card).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_host.h"

namespace {

using platform::sdl::SdlAudio;
using Clock = std::chrono::steady_clock;

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::vector<uint8_t> Tone(double seconds) {
  std::vector<uint8_t> clip(static_cast<size_t>(seconds * 8000));
  for (size_t i = 0; i < clip.size(); ++i) clip[i] = (i / 10) % 2 ? 0xA0 : 0x60;
  return clip;
}

void WaitOut(SdlAudio& audio) {
  while (audio.Wait(0.25)) {
  }
}

}  // namespace

// As the sound routine plays: the screen drawn just before is shown first, then the clip
// goes to the device. Needs a display; without one only the audio figures are given.
void ThroughThePlatform() {
  platform::sdl::SdlHost host;
  platform::Platform p(host);
  if (!p.SetMode(platform::kModeGraphics)) {
    std::printf("no display: the delay through the platform is left out\n");
    return;
  }
  const std::vector<uint8_t> clip = Tone(0.05);
  std::vector<double> delays;
  for (int i = 0; i < 20; ++i) {
    p.video.plane[0][i * 80] ^= 0xFF;  // something new on the screen
    const auto request = Clock::now();
    p.Present();
    host.PlayPcm(clip.data(), clip.size(), 8000);
    while (host.WaitPcm(0.25)) {
    }
    delays.push_back(
        std::chrono::duration<double>(host.audio().lastFirstSample() - request).count());
  }
  std::sort(delays.begin(), delays.end());
  std::printf("through the platform, a changed screen shown first: median %.1f ms, worst %.1f ms\n",
              delays[delays.size() / 2] * 1000, delays.back() * 1000);
}

int main() {
  ThroughThePlatform();
  SdlAudio audio;
  const auto opening = Clock::now();
  const std::vector<uint8_t> first = Tone(0.05);
  audio.Play(first.data(), first.size(), 8000);
  const double openSeconds = std::chrono::duration<double>(Clock::now() - opening).count();
  WaitOut(audio);
  if (audio.silent()) {
    std::printf("no audio device: clips are silent\n");
    return 1;
  }
  std::printf("device rate %d Hz; opening the device took %.1f ms\n", audio.deviceRate(),
              openSeconds * 1000);

  // Delay to the first samples, over clips handed over at odd moments.
  std::vector<double> delays;
  const std::vector<uint8_t> clip = Tone(0.1);
  for (int i = 0; i < 30; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(7 * (i % 5) + 3));
    audio.Play(clip.data(), clip.size(), 8000);
    WaitOut(audio);
    delays.push_back(
        std::chrono::duration<double>(audio.lastFirstSample() - audio.lastRequest()).count());
  }
  std::sort(delays.begin(), delays.end());
  std::printf("request to first samples taken: median %.1f ms, worst %.1f ms (30 clips)\n",
              delays[delays.size() / 2] * 1000, delays.back() * 1000);

  // A whistle's worth of clips back to back, as the game plays them, and what it costs.
  // Each clip after the first waits for the device's next buffer: that wait is the gap.
  const std::vector<uint8_t> horn = Tone(0.7), toot = Tone(0.28);
  std::vector<double> gaps;
  const double cpu0 = CpuSeconds();
  const auto start = Clock::now();
  for (int round = 0; round < 2; ++round) {
    for (const auto* c : {&horn, &horn, &toot, &horn}) {
      audio.Play(c->data(), c->size(), 8000);
      WaitOut(audio);
      gaps.push_back(
          std::chrono::duration<double>(audio.lastFirstSample() - audio.lastRequest()).count());
    }
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = CpuSeconds() - cpu0;
  std::sort(gaps.begin(), gaps.end());
  std::printf(
      "8 clips back to back in %.3f s (%.2f s of sound): gaps median %.1f ms, worst %.1f ms\n",
      wall, 2 * (0.7 * 3 + 0.28), gaps[gaps.size() / 2] * 1000, gaps.back() * 1000);
  std::printf("processor while playing: %.2f%% of one core\n", 100 * cpu / wall);
  return 0;
}
