// A schematic picture file: loaded, every page copied to the working area, and shown.
#include "fuzz_dir.h"
#include "fuzz_game.h"
#include "outcome.h"
#include "game/devices/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  morvant::fuzz::WriteInput("MORVANT.PS1", data, size);
  morvant::fuzz::FuzzMachine& m = morvant::fuzz::FreshGame();
  morvant::Game& g = *m.game;
  morvant::PictureOp(g, 1, 1, 0);
  // One page past the last too: the page shift asks for it.
  for (int page = 0; page <= morvant::kPicturePages; ++page)
    morvant::PictureOp(g, 2, page, page % morvant::kWorkSlots);
  for (int column : {0, 40, 119, 255}) morvant::PictureOp(g, 3, column, 0);
  morvant::fuzz::ReportOutcome(m);
  return 0;
}
