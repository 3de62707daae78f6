// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows sound without a device (one that is not there): clips are silent but take
// their time, as the game's waits count on; and the player's volume on the samples.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/win32_sound.h"

namespace platform::win32 {
namespace {

TEST(WaveSound, WithoutADeviceClipsAreSilentButTakeTheirTime) {
  constexpr UINT kNoSuchDevice = 0x7777;
  WaveSound sound(kNoSuchDevice);
  EXPECT_FALSE(sound.silent());
  const std::vector<uint8_t> minute(60 * 8000, 200);
  sound.Play(minute.data(), minute.size(), 8000);
  EXPECT_TRUE(sound.silent());
  EXPECT_TRUE(sound.Wait(0)) << "a minute's clip is still to be heard";
  sound.Stop();
  EXPECT_FALSE(sound.Wait(0));
  const std::vector<uint8_t> blip(8, 200);
  sound.Play(blip.data(), blip.size(), 8000);
  EXPECT_FALSE(sound.Wait(5)) << "a 1 ms clip is over well within 5 s";
}

TEST(WaveSound, GainScalesEverySampleAroundTheMiddle) {
  const struct {
    double gain;
    std::vector<uint8_t> in, out;
  } cases[] = {
      {1.0, {0, 64, 128, 200, 255}, {0, 64, 128, 200, 255}},
      {0.5, {0, 64, 128, 200, 255}, {64, 96, 128, 164, 192}},
      {0.25, {0, 255}, {96, 160}},
      {0.0, {0, 1, 128, 255}, {128, 128, 128, 128}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gain);
    std::vector<uint8_t> samples = c.in;
    ApplyGain(samples.data(), samples.size(), c.gain);
    EXPECT_EQ(samples, c.out);
  }
}

}  // namespace
}  // namespace platform::win32
