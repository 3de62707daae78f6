// SPDX-License-Identifier: GPL-3.0-or-later
// The schematic with the game's pictures drawn on it as the scene routine draws them:
// switch points, signal lamps, the coupler and the vehicles at set-up, and a sheet of
// every switch in both positions. Built only when the sprite library is part of the tree.
#pragma once
#include <map>

#include "game/devices/sprites/sprite_set.h"

#include "tools/layout/png_file.h"
#include "tools/layout/schematic_picture.h"

namespace morvant::layout {

// Calls put(x, y, colour) for every pixel picture n of the sprite set covers with its
// origin at schematic column col and picture line `line`, as DrawSprite draws it.
template <typename Put>
void ForPicture(int n, int col, int line, Put put,
                sprites::LampSet lamps = sprites::LampSet::kShapes) {
  const sprites::Picture& p = sprites::Get(n, lamps);
  int x0 = (col + p.columnOffset) * 8, y0 = line + p.lineOffset;
  for (int y = 0; y < p.rows; ++y)
    for (int x = 0; x < p.width; ++x) {
      int colour = p.Pixel(x, y);
      if (colour != sprites::kTransparent) put(x0 + x, y0 + y, colour);
    }
}
// Draws picture n of the sprite set with its origin at schematic column col and picture
// line `line`, as DrawSprite draws into the working area.
void PutPicture(Canvas& c, int n, int col, int line,
                sprites::LampSet lamps = sprites::LampSet::kShapes);
// vehicles: segment -> vehicle number (1..8 cars, 9 caboose, 10 engine); couplers:
// segments carrying a coupling mark.
Canvas DrawScenePreview(const Canvas& schematic, const TrackTables& t,
                        const std::map<int, int>& vehicles, const std::vector<int>& couplers);
// Every switch in both its positions, side by side, each with the lamps as that position
// sets them: the close-up for checking that the lined route reads at a glance.
Canvas DrawSwitchSheet(const Canvas& schematic, const TrackTables& t);

// Signal `signal` showing `aspect` (1 clear, 2 caution, 3 stop) in lamps `lamps`, with
// the schematic around its lamp: kLampCloseUp pixels square, the lamp in the middle.
constexpr int kLampCloseUp = 11;
Canvas SignalCloseUp(const Canvas& schematic, const TrackTables& t, int signal, int aspect,
                     sprites::LampSet lamps);
// Every signal, one a row, in its three aspects, as each way of seeing (colour,
// greyscale, deuteranopia, protanopia) shows it: the shaped lamps on the left, the plain
// ones on the right.
RgbImage DrawSignalSheet(const Canvas& schematic, const TrackTables& t);

}  // namespace morvant::layout
