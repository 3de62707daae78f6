// SPDX-License-Identifier: GPL-3.0-or-later
// What the sound routine keeps from its start request to the end of the program.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/sound_device.h"

namespace morvant {

constexpr size_t kSoundBufferBytes = 28174;  // the settings text, then the clips file
constexpr size_t kDriverAreaBytes = 18600;   // the driver file

using SoundDriverLoader = std::function<std::unique_ptr<platform::SoundDriver>(
    platform::Platform&, std::span<const uint8_t> image)>;

struct SoundState {
  std::vector<uint8_t> soundBuffer = std::vector<uint8_t>(kSoundBufferBytes);
  std::vector<uint8_t> driverArea = std::vector<uint8_t>(kDriverAreaBytes);
  int16_t driverBusy = 0;  // set by the driver while a clip plays

  // Until a start has succeeded there is no driver to call: the routine is silent.
  bool started = false;
  uint8_t deviceCode = ' ';
  uint16_t speed = 0;  // the SPEED= number, handed to the driver with every clip
  uint16_t basePort = 0, interruptLine = 0, dmaChannel = 0;
  std::string cardParameters;  // the SBPARMS= value, for a driver that reads it itself
  std::string signature;       // the driver signature the device code expects
  std::unique_ptr<platform::SoundDriver> driver;
  // Which driver answers a driver file: the platform's own, or a test's.
  SoundDriverLoader loadDriver = platform::LoadSoundDriver;
};

}  // namespace morvant
