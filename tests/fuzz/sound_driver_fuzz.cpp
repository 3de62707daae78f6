// SPDX-License-Identifier: GPL-3.0-or-later
// The sound routine with a fuzzed driver file, for the device its first byte picks (its
// remainder by 3: a card, the speaker, the other card). The driver reads no byte before
// its signature, so the choice takes nothing from what is fuzzed, and lets a signature
// be right or wrong for each device. Past its checks the driver is the platform's own
// whatever the file holds: one sound is played, to show it answers.
#include "sound_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kDrivers[] = {"CTVOICE.DRV", "PCVOICE.DRV", "GEVOICE.DRV"};
  const int device = size > 0 ? data[0] % 3 : 0;
  morvant::fuzz::RunSound(kDrivers[device], data, size, device, false);
  return 0;
}
