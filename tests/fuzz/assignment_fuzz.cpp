// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT.MIS: the draw of a new assignment, then the switch list's records read back.
#include <cstdlib>

#include "fuzz_dir.h"
#include "fuzz_game.h"
#include "outcome.h"
#include "game/layout/assignment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  morvant::fuzz::WriteInput("MORVANT.MIS", data, size);
  const auto input = morvant::fuzz::FreshGame();
  morvant::fuzz::FuzzMachine& m = *input;
  morvant::Game& g = *m.game;
  morvant::SharedState& s = g.s;
  // As after reading the settings, on a layout whose every segment exists.
  s.maxCars = 8;
  s.misRecordCount = 200;
  s.segmentCount = morvant::kMaxSegments;
  morvant::DrawAssignment(g);
  if (s.exitCode != 0 && s.exitCode != 12) std::abort();
  if (s.carCount < 0 || s.carCount > 8) std::abort();
  for (int n = 1; n <= s.carCount; ++n) {
    const int v = s.listVehicle[n];
    if (v < 0 || v > morvant::kMaxVehicles) std::abort();
    morvant::ReadMisRecord(g, s.listRecord[n]);
  }
  for (int record : {0, 200, 201}) morvant::ReadMisRecord(g, record);  // before, at and past the ends
  morvant::fuzz::ReportOutcome(m);
  return 0;
}
