// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT.MIS, the car movements an assignment is drawn from, and the draw itself.
#pragma once
#include <optional>
#include <string>

#include "game/game.h"

namespace morvant {

// Draws a new assignment: the number of cars, then for each line of the switch list a
// car movement that fits with those already drawn, filling the vehicles' starts,
// destinations and work codes and the switch list (in draw order). A missing or short
// file, or one that offers no usable movement at all, sets exitCode 12.
void DrawAssignment(Game& g);

// The first 34 characters of record `record` (numbered from 1), also left in msgText as
// the file's record buffer. nullopt when the file is missing or holds no such record.
std::optional<std::string> ReadMisRecord(Game& g, int record);

}  // namespace morvant
