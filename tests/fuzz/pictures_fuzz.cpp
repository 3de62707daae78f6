// SPDX-License-Identifier: GPL-3.0-or-later
// A schematic picture file: loaded, pages of it copied to the working area, and shown.
// Only how much of the buffers the file fills depends on it; the copies after the load
// take the same bytes whatever they hold, so the first and last pages and the one past
// the last (the page shift asks for it) stand for all twelve.
#include "fuzz_dir.h"
#include "fuzz_game.h"
#include "game/devices/pictures.h"
#include "outcome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  morvant::fuzz::WriteInput("MORVANT.PS1", data, size);
  const auto input = morvant::fuzz::FreshGame();
  morvant::fuzz::FuzzMachine& m = *input;
  morvant::Game& g = *m.game;
  morvant::PictureOp(g, 1, 1, 0);
  for (int page : {0, morvant::kPicturePages - 1, morvant::kPicturePages})
    morvant::PictureOp(g, 2, page, page % morvant::kWorkSlots);
  for (int column : {0, 255}) morvant::PictureOp(g, 3, column, 0);
  morvant::fuzz::ReportOutcome(m);
  return 0;
}
