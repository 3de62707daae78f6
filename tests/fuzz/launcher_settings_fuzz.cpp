// The launcher's look at the first ten bytes of MORVANT.INI, through its whole chain with
// stand-in children that end at once.
#include <cstdlib>

#include "fuzz_dir.h"
#include "fuzz_game.h"
#include "launcher/launcher.h"
#include "platform/process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    platform::SetChildStarter([](const std::string&) { return platform::ChildResult{true, 0}; });
    return true;
  }();
  (void)once;
  morvant::fuzz::WriteInput("MORVANT.INI", data, size);
  morvant::testing::TestHost* host = nullptr;
  platform::Platform& p = morvant::fuzz::FreshPlatform(host);
  if (morvant::LauncherMain(p) != 0) std::abort();
  return 0;
}
