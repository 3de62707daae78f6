// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the game talks to the mouse driver.
#pragma once
#include <cstdint>

#include "platform/mouse.h"

namespace morvant {

struct Game;

// 0 detect and set up (request -1 found, 0 none), 1 show, 2 hide, 3 buttons, 4 motion
// counters, 5 position; any other request moves the pointer to (request, value).
void PointerRequest(Game& g, int16_t& request, int16_t& value);

// The game's pointer: a railway crossing sign, hot spot where the boards cross.
const platform::PointerShape& CrossingSignPointer();

// Hide or show the pointer when the game has one (mousePresent), as nearly every
// drawing step does around itself.
void HidePointer(Game& g);
void ShowPointer(Game& g);

}  // namespace morvant
