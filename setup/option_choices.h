// SPDX-License-Identifier: GPL-3.0-or-later
// What the two forms of the setup program (the terminal questions and the screen
// dialogue) offer alike: the speeds, the card parameters' hint, the device in use.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "setup/run_options.h"
#include "setup/sound_devices.h"

namespace morvant::setup {

// The speeds offered, each a delay of the game's pacing (see the README).
struct SpeedChoice {
  char answer;
  std::string_view speed;
  std::string_view label;
  std::string_view meaning;
};
std::span<const SpeedChoice> SpeedChoices();
const SpeedChoice* SpeedChoiceFor(std::string_view speed);

// What the card parameters of a device hold, with an example.
std::string_view CardHint(char device);

// The sound device of the options (the first offered when it is none of them).
const SoundDevice& DeviceOf(const RunOptions& o);

}  // namespace morvant::setup
