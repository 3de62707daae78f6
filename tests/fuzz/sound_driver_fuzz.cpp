// The sound routine with a fuzzed CTVOICE.DRV.
#include "sound_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  morvant::fuzz::RunSound("CTVOICE.DRV", data, size);
  return 0;
}
