// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/option_choices.h"

namespace morvant::setup {
namespace {

// Holds the table of speeds and the lookups that turn stored option text into table entries. The
// pointers and the span handed out refer to static data, so they stay valid throughout the run.
constexpr SpeedChoice kSpeeds[] = {
    {'F', "27", "fast       (SPEED=27, delay 2)",
     "Fast: a held arrow key moves the train as fast as the key repeats."},
    {'N', "30", "normal     (SPEED=30, delay 3)",
     "Normal: a held arrow key moves the train about 10 segments a second."},
    {'S', "34", "slow       (SPEED=34, delay 4)",
     "Slow: a held arrow key moves the train about 4 segments a second."},
    {'V', "36", "very slow  (SPEED=36, delay 5)",
     "Very slow: a held arrow key moves the train about 2 segments a second."},
};

}  // namespace

std::span<const SpeedChoice> SpeedChoices() {
  return kSpeeds;
}

// Compares text, not numbers: "30" finds the normal speed, while "31" gives null, which callers
// treat as a value set by hand.
const SpeedChoice* SpeedChoiceFor(std::string_view speed) {
  for (const SpeedChoice& c : kSpeeds) {
    if (c.speed == speed) return &c;
  }
  return nullptr;
}

std::string_view CardHint(char device) {
  switch (device) {
    case '2':
      return "port and interrupt, such as A220 I5";
    case '3':
      return "port, interrupt and DMA channel, such as A220 I5 D1";
    default:
      return "items such as A220 I5 D1 H5 P330 T6, at most 29 characters";
  }
}

// The fallback needs a non-empty device list and leaves the options themselves unchanged.
const SoundDevice& DeviceOf(const RunOptions& o) {
  const SoundDevice* d = DeviceForValue(o.soundDevice);
  return d ? *d : SoundDevices().front();
}

}  // namespace morvant::setup
