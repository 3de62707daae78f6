// SPDX-License-Identifier: GPL-3.0-or-later
// The frame picture in MORVANT.DAT: loaded off screen, then shown.
#include "fuzz_dir.h"
#include "fuzz_game.h"
#include "outcome.h"
#include "game/devices/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  morvant::fuzz::WriteInput("MORVANT.DAT", data, size);
  const auto input = morvant::fuzz::FreshGame();
  morvant::fuzz::FuzzMachine& m = *input;
  morvant::Game& g = *m.game;
  morvant::PictureOp(g, 0, 0, 0);
  morvant::PictureOp(g, 5, 0, 0);
  morvant::fuzz::ReportOutcome(m);
  return 0;
}
