// The schematic with the game's pictures drawn on it as the scene routine draws them:
// switch points, signal lamps, the coupler and the vehicles at set-up. Built only when
// the sprite library is part of the tree.
#pragma once
#include <map>

#include "tools/layout/schematic_picture.h"

namespace morvant::layout {

// vehicles: segment -> vehicle number (1..8 cars, 9 caboose, 10 engine); couplers:
// segments carrying a coupling mark.
Canvas DrawScenePreview(const Canvas& schematic, const TrackTables& t,
                        const std::map<int, int>& vehicles, const std::vector<int>& couplers);

}  // namespace morvant::layout
