// SPDX-License-Identifier: GPL-3.0-or-later
// The assignment file: car movements made from the industries of the source, and the
// game's random draw, replayed to show that it always ends quickly.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/layout/layout_roles.h"
#include "tools/layout/layout_model.h"

namespace morvant::layout {

constexpr int kDrawnRecords = roles::kDrawnRecords;

// Set-outs and pick-ups for every spot and car digit an industry takes, and the
// through cars; repeated in order until the 200 records the game draws from are filled.
std::vector<MisRecord> BuildAssignmentRecords(const LayoutSource& src,
                                              std::vector<std::string>& errors);

std::string JoinRecords(const std::vector<MisRecord>& records);
std::vector<MisRecord> SplitRecords(const std::string& bytes, std::vector<std::string>& errors);

// Fields as the game reads them: code at 1, digit at 10, key at 28 and 30, segment 32..34.
char RecordCode(const MisRecord& r);
int RecordVehicle(const MisRecord& r);
int RecordSortKey(const MisRecord& r);
int RecordSegment(const MisRecord& r);

// The draw of a new assignment with maxCars, uniform numbers from a seeded generator of
// our own. Returns the number of attempts it took, or -1 when it passed the bound.
struct DrawResult {
  int cars = 0;
  int attempts = 0;
};
DrawResult SimulateDraw(const std::vector<MisRecord>& records, int maxCars, uint32_t seed,
                        int attemptBound);

}  // namespace morvant::layout
