// SPDX-License-Identifier: GPL-3.0-or-later
// The track file as text: writing the tables, and reading a file back the way the game
// does, so that the checker judges the bytes the game will load.
#pragma once
#include <string>
#include <vector>

#include "tools/layout/layout_model.h"

namespace morvant::layout {

std::string WriteTrackFile(const TrackTables& t);

// Reads the number stream: the 128-number preamble and four sections. Faults (a number
// out of range, a record number outside its table, the file ending inside a record) are
// added to errors.
TrackTables ReadTrackFile(const std::string& text, std::vector<std::string>& errors);

}  // namespace morvant::layout
