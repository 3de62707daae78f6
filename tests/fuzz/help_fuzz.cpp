// The help text in MORVANT.DAT, paged through every way the viewer offers, then left.
#include "fuzz_dir.h"
#include "fuzz_game.h"
#include "game/help/help_viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  morvant::fuzz::WriteInput("MORVANT.DAT", data, size);
  morvant::testing::TestGame& t = morvant::fuzz::FreshTestGame();
  for (uint8_t scan : {81, 81, 79, 73, 71, 73, 81}) t.host.Key(0, scan);  // PgDn End PgUp Home
  t.host.Key(27);
  morvant::ShowHelpText(t.g());
  morvant::fuzz::DrainKeys(t);
  return 0;
}
