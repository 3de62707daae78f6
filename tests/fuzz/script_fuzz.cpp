// SPDX-License-Identifier: GPL-3.0-or-later
// A script file as the headless runner reads it. The program ends at once, so no
// statement runs: a fuzzed "shot" or "dump" must never write where it names.
#include <sstream>

#include "fuzz_dir.h"
#include "outcome.h"
#include "platform/headless/runner.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  morvant::fuzz::WriteInput("FUZZ.SCR", data, size);
  platform::headless::RunOptions options;
  options.scriptPath = "FUZZ.SCR";
  options.limitSeconds = 1;
  std::ostringstream out, err;
  const int status = platform::headless::RunHeadless(
      options, [](platform::Platform&) { return 0; }, nullptr, out, err);
  if (status != 0 && status != 2) __builtin_trap();
  if (morvant::fuzz::DigestsWanted()) {
    morvant::fuzz::Digest d;
    d.Add(static_cast<uint64_t>(status));
    d.Add(out.str());
    d.Add(err.str());
    morvant::fuzz::PrintDigest(d);
  }
  return 0;
}
