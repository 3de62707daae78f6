// SPDX-License-Identifier: GPL-3.0-or-later
// Turning the source into the tables of the track file: segment positions from the
// tracks, links from the tracks, link lines and the switches' home positions, switch
// pictures and placements from the geometry, signal lamps and post targets.
#pragma once
#include <string>
#include <vector>

#include "tools/layout/layout_model.h"

namespace morvant::layout {

// Where a segment's track line is drawn: its picture line (segY - 12).
inline int TrackLine(const TrackTables::Seg& s) {
  return s.y - 12;
}

// Picture geometry of the signal lamp and the post sign, relative to the track line.
constexpr int kLampBelow = 16, kLampAbove = -16;
constexpr int kPostBelow = 22, kPostAbove = -22;

TrackTables BuildTables(const LayoutSource& src, std::vector<std::string>& errors);

// The selection cursor: a white bracket frame put with exclusive-or, in the saved
// rectangle format (width, height, then per row four plane rows blue, green, red,
// intensity, low byte first in each 16-bit number).
std::array<int16_t, 128> CursorImage();

}  // namespace morvant::layout
