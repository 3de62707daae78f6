// SPDX-License-Identifier: GPL-3.0-or-later
// The sound routine with a fuzzed MORVANT.FSD.
#include "sound_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  morvant::fuzz::RunSound("MORVANT.FSD", data, size);
  return 0;
}
