// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT.INI as the game reads it at start-up.
#include <cstdlib>

#include "fuzz_dir.h"
#include "fuzz_game.h"
#include "outcome.h"
#include "game/services/settings.h"
#include "sound_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  morvant::fuzz::InstallSoundFiles();  // a file that names a shipped driver starts it
  morvant::fuzz::WriteInput("MORVANT.INI", data, size);
  const auto input = morvant::fuzz::FreshGame();
  morvant::fuzz::FuzzMachine& m = *input;
  morvant::Game& g = *m.game;
  morvant::SharedState& s = g.s;
  morvant::ReadSettings(g);
  // Settings that were taken must be ones the rest of the game can live with.
  if (s.exitCode == 0 && (s.maxCars < 1 || s.maxCars > 8 || s.scrollMargin < 0 ||
                          s.scrollMargin > 3 || s.msgAckMode < -1 || s.msgAckMode > 5))
    std::abort();
  if (s.exitCode != 0 && s.exitCode != 7 && s.exitCode != 13 && s.exitCode != 14) std::abort();
  morvant::fuzz::ReportOutcome(m);
  return 0;
}
