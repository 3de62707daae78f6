// SPDX-License-Identifier: GPL-3.0-or-later
// The blinking cursor of the switch and coupler selections.
#pragma once

namespace morvant {

struct Game;

// How long the cursor stays lit, and then dark, at a speedDelay of d, in seconds.
double BlinkPhaseSeconds(int d);
// One blink of the selection cursor at (cursorX, cursorY): lit, then dark, each phase
// cut short by a key or a pointer button, which is left for the next read. The pixels
// under the cursor are put back exactly as they were.
void BlinkCursor(Game& g);

}  // namespace morvant
