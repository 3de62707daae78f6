// The frame picture in MORVANT.DAT: loaded off screen, then shown.
#include "fuzz_dir.h"
#include "fuzz_game.h"
#include "game/devices/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  morvant::fuzz::WriteInput("MORVANT.DAT", data, size);
  morvant::Game& g = morvant::fuzz::FreshGame();
  morvant::PictureOp(g, 0, 0, 0);
  morvant::PictureOp(g, 5, 0, 0);
  return 0;
}
