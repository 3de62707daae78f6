// SPDX-License-Identifier: GPL-3.0-or-later
// SdlAudio under SDL's dummy driver, which takes samples at the device's pace like a real
// card: a clip is heard soon after it is handed over and a wait lasts as long as the clip.
// Bounds are loose, for a loaded machine.
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace platform::sdl {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// Plays `seconds` of a tone at 8000 Hz and waits it out; gives the time taken.
double PlayAndWait(SdlAudio& audio, double seconds) {
  std::vector<uint8_t> clip(static_cast<size_t>(seconds * 8000));
  for (size_t i = 0; i < clip.size(); ++i) clip[i] = (i / 10) % 2 ? 0xA0 : 0x60;
  const auto start = Clock::now();
  audio.Play(clip.data(), clip.size(), 8000);
  while (audio.Wait(0.25)) {
  }
  return Since(start);
}

TEST(SdlAudio, ClipIsTakenSoonAndTheWaitLastsAsLongAsTheClip) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudio audio;
  PlayAndWait(audio, 0.05);  // the device opens on the first clip
  ASSERT_FALSE(audio.silent());
  const double took = PlayAndWait(audio, 0.3);
  EXPECT_GE(took, 0.28);
  EXPECT_LT(took, 0.6);
  const double firstSample =
      std::chrono::duration<double>(audio.lastFirstSample() - audio.lastRequest()).count();
  EXPECT_GE(firstSample, 0.0);
  EXPECT_LT(firstSample, 0.1);
}

TEST(SdlAudio, StopEndsTheWaitAtOnce) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudio audio;
  std::vector<uint8_t> clip(8000 * 2, 0x80);
  audio.Play(clip.data(), clip.size(), 8000);
  EXPECT_TRUE(audio.Wait(0.05));
  audio.Stop();
  const auto start = Clock::now();
  EXPECT_FALSE(audio.Wait(1.0));
  EXPECT_LT(Since(start), 0.1);
}

TEST(SdlAudio, WithoutADeviceClipsAreSilentButTakeTheirTime) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudio audio;
  const double took = PlayAndWait(audio, 0.2);
  EXPECT_TRUE(audio.silent());
  EXPECT_GE(took, 0.19);
  EXPECT_LT(took, 0.5);
}

}  // namespace
}  // namespace platform::sdl
