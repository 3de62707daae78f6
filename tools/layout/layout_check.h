// SPDX-License-Identifier: GPL-3.0-or-later
// The layout checker: everything the game relies on in the compiled files, judged from
// the files themselves (and the source for what the files cannot say: which spots
// belong to which industry, which ends lead onto a foreign road).
#pragma once
#include <string>
#include <vector>

#include "tools/layout/layout_model.h"

namespace morvant::layout {

struct CompiledFiles {
  TrackTables tables;
  std::vector<MisRecord> records;
  std::vector<std::string> pictures;  // the three picture files, as read
  std::string overviewBar;
};

// Track graph: link symmetry, geometry, switch records against their links.
void CheckTrackGraph(const TrackTables& t, std::vector<std::string>& faults);
// The fixed roles the program gives segment and signal numbers.
void CheckRoles(const TrackTables& t, std::vector<std::string>& faults);
// Reachability from the west yard, either position of every switch.
void CheckReachability(const LayoutSource& src, const TrackTables& t,
                       std::vector<std::string>& faults);
// The district boundary signals against the picture loads of the view.
void CheckDistrictSignals(const TrackTables& t, std::vector<std::string>& faults);
// Assignment records against the layout and the industries; the draw always ends.
void CheckAssignments(const LayoutSource& src, const TrackTables& t,
                      const std::vector<MisRecord>& records, std::vector<std::string>& faults);
// Sizes of the picture files and the overview bar.
void CheckPictures(const CompiledFiles& files, std::vector<std::string>& faults);

void CheckAll(const LayoutSource& src, const CompiledFiles& files,
              std::vector<std::string>& faults);

}  // namespace morvant::layout
