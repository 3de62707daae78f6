// SPDX-License-Identifier: GPL-3.0-or-later
// Memory the screen and sound routines keep for the whole run.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "game/devices/sound_state.h"

namespace morvant {

constexpr int kPictureBufferBytes = 48000;  // 200 lines of 240 bytes, one plane

struct DevicesState {
  // The loaded schematic picture, planes intensity, red, green, blue.
  std::array<std::vector<uint8_t>, 4> pictureBuffer{
      std::vector<uint8_t>(kPictureBufferBytes), std::vector<uint8_t>(kPictureBufferBytes),
      std::vector<uint8_t>(kPictureBufferBytes), std::vector<uint8_t>(kPictureBufferBytes)};
  SoundState sound;
};

}  // namespace morvant
