// The schematic with the game's pictures drawn on it as the scene routine draws them:
// switch points, signal lamps, the coupler and the vehicles at set-up, and a sheet of
// every switch in both positions. Built only when the sprite library is part of the tree.
#pragma once
#include <map>

#include "game/devices/sprites/sprite_set.h"

#include "tools/layout/schematic_picture.h"

namespace morvant::layout {

// Calls put(x, y, colour) for every pixel picture n of the sprite set covers with its
// origin at schematic column col and picture line `line`, as DrawSprite draws it.
template <typename Put>
void ForPicture(int n, int col, int line, Put put) {
  const sprites::Picture& p = sprites::Get(n);
  int x0 = (col + p.columnOffset) * 8, y0 = line + p.lineOffset;
  for (int y = 0; y < p.rows; ++y)
    for (int x = 0; x < p.width; ++x) {
      int colour = p.Pixel(x, y);
      if (colour != sprites::kTransparent) put(x0 + x, y0 + y, colour);
    }
}
// Draws picture n of the sprite set with its origin at schematic column col and picture
// line `line`, as DrawSprite draws into the working area.
void PutPicture(Canvas& c, int n, int col, int line);
// vehicles: segment -> vehicle number (1..8 cars, 9 caboose, 10 engine); couplers:
// segments carrying a coupling mark.
Canvas DrawScenePreview(const Canvas& schematic, const TrackTables& t,
                        const std::map<int, int>& vehicles, const std::vector<int>& couplers);
// Every switch in both its positions, side by side, each with the lamps as that position
// sets them: the close-up for checking that the lined route reads at a glance.
Canvas DrawSwitchSheet(const Canvas& schematic, const TrackTables& t);

}  // namespace morvant::layout
