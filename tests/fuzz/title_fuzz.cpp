// MORVANT.HDR as the launcher shows it.
#include <cstdlib>

#include "fuzz_dir.h"
#include "fuzz_game.h"
#include "launcher/title.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  morvant::fuzz::WriteInput("MORVANT.HDR", data, size);
  morvant::testing::TestHost* host = nullptr;
  platform::Platform& p = morvant::fuzz::FreshPlatform(host);
  p.SetMode(platform::kModeGraphics);
  host->Key(' ');  // the player cuts the title's moment short
  if (!morvant::ShowTitle(p)) std::abort();
  return 0;
}
