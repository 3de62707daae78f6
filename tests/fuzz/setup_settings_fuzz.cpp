// The setup program taking over what an old MORVANT.INI holds, without a terminal.
#include <sstream>

#include "fuzz_dir.h"
#include "setup/setup_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  morvant::fuzz::WriteInput("MORVANT.INI", data, size);
  std::istringstream in;
  std::ostringstream out, err;
  morvant::setup::SetupMain(in, out, err, false);
  return 0;
}
