// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT.TBL as an assignment's set-up reads it.
#include <cstdlib>

#include "fuzz_dir.h"
#include "fuzz_game.h"
#include "outcome.h"
#include "game/layout/track_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  morvant::fuzz::WriteInput("MORVANT.TBL", data, size);
  const auto input = morvant::fuzz::FreshGame();
  morvant::fuzz::FuzzMachine& m = *input;
  morvant::Game& g = *m.game;
  morvant::SharedState& s = g.s;
  morvant::LoadTrackSchematic(g);
  if (s.exitCode != 0 && s.exitCode != 9) std::abort();
  // Counts index the tables everywhere else: a loaded layout keeps them in bounds.
  if (s.segmentCount < 0 || s.segmentCount > morvant::kMaxSegments || s.switchCount < 0 ||
      s.switchCount > morvant::kMaxSwitches || s.signalCount < 0 ||
      s.signalCount > morvant::kMaxSignals || s.postCount < 0 || s.postCount > morvant::kMaxPosts)
    std::abort();
  morvant::fuzz::ReportOutcome(m);
  return 0;
}
