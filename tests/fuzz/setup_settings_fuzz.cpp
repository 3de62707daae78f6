// SPDX-License-Identifier: GPL-3.0-or-later
// The setup program taking over what an old MORVANT.INI holds, without a terminal.
#include <sstream>

#include "fuzz_dir.h"
#include "outcome.h"
#include "setup/setup_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  morvant::fuzz::WriteInput("MORVANT.INI", data, size);
  std::istringstream in;
  std::ostringstream out, err;
  const int code = morvant::setup::SetupMain(in, out, err, false);
  if (morvant::fuzz::DigestsWanted()) {
    morvant::fuzz::Digest d;
    d.Add(static_cast<uint64_t>(code));
    d.Add(out.str());
    d.Add(err.str());
    morvant::fuzz::PrintDigest(d);
  }
  return 0;
}
