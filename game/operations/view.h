// SPDX-License-Identifier: GPL-3.0-or-later
// The schematic view: which 80 of the 480 columns are in the window, the marker on the
// overview bar, the pictures and working slots behind the window, and the scene of
// switches, signals, couplers and vehicles drawn over them. All leave the pointer shown.
#pragma once
#include <cstdint>

namespace morvant {

struct Game;

// Highlights the visible part on the overview bar, draws the scene, sets the follow
// margins and shifts the working area a page when the window has reached its edge.
void MarkView(Game& g);
void UnmarkView(Game& g);  // the bar under the marker as it was
void RemarkView(Game& g);  // the marker again, in the same place

// `direction` is dirCodeLeft or dirCodeRight.
void ScrollStep(Game& g, int direction);  // two columns
void ScrollPage(Game& g, int direction);  // 80 columns
void ScrollTo(Game& g, int16_t column);

// The view follows the train: when the leading end, at column `x`, has left the part of
// the window it may move in, the view jumps so that it stands at the margin again.
void KeepInView(Game& g, int16_t x, int direction);

void PageShiftRight(Game& g);
void PageShiftLeft(Game& g);
// Loads picture 1, 2 or 3 and sets the district signals for it; the slots stay as they
// are.
void LoadPicture(Game& g, int16_t number);

void DrawScene(Game& g);   // everything at its current place, then the window
// The scene again when the player chose other signal lamps since it was drawn (their
// lamps are drawn over, never erased); true when it drew.
bool RedrawIfLampLookChanged(Game& g);
// The scene's pictures into the working area only, for a caller that draws more over
// them before the window is shown (the other train's run).
void DrawScenePictures(Game& g);
void EraseScene(Game& g);  // switches, couplers and vehicles, from the working area
// Couplers and vehicles only: a vehicle picture is no wider than the vehicle, so a move
// takes the old pictures away before the scene is drawn at the new places.
void EraseVehicles(Game& g);

}  // namespace morvant
