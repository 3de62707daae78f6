// SPDX-License-Identifier: GPL-3.0-or-later
// The check that every name on the schematic can be read whole in every scene the game
// can draw: no track, switch picture, signal, post, road or car over it, no building
// it does not stand in, no district edge, and no other name.
#pragma once
#include <string>
#include <vector>

#include "tools/layout/layout_model.h"

namespace morvant::layout {

void CheckLettering(const LayoutSource& src, const TrackTables& t, std::vector<std::string>& faults);

}  // namespace morvant::layout
