// SPDX-License-Identifier: GPL-3.0-or-later
// The train: the vehicles coupled, directly or through others, to the engine, and its
// side view in the consist panel below the schematic.
#pragma once

namespace morvant {

struct Game;

// Finds the train from the engine's place: consistSegment left to right, trainLength,
// trainLeftCar and trainRightCar. Redraws the consist panel when consistChanged is set,
// and clears it.
void ComputeTrain(Game& g);

// The train centred in the ten cells of the consist panel, left end on the left.
void DrawConsistPanel(Game& g);

}  // namespace morvant
