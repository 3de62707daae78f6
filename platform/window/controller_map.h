// SPDX-License-Identifier: GPL-3.0-or-later
// What a game controller's buttons and left stick mean, the same on every backend (each
// names its pad's buttons by these):
//   d-pad          Left / Right (and Up / Down)     left stick   the view a step left / right
//   A              Enter                            B            Esc
//   X              S (switch)                       Y            C (coupler)
//   shoulders      Shift+Tab / Tab                  Start        M (the menu)
//   Back           the options overlay
// While the overlay is up the d-pad and the stick choose and change its lines, A and B
// are its Enter and Esc.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/keyboard.h"
#include "platform/window/host_overlay.h"

namespace platform::window {

enum class PadButton {
  A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight,
};

// What one controller input means: a key for the program or one for the overlay.
struct ControllerPress {
  std::optional<KeyStroke> key;
  std::optional<OverlayKey> overlay;
};

// The meaning of a button pressed, with the overlay up or not; nothing for a button
// without one.
ControllerPress PressForButton(PadButton button, bool overlayShown);

// The stick's side as it crosses into it: -1 left (or up), +1 right (or down), 0 back in
// the middle; hysteresis keeps a stick resting near the edge from chattering. `value`
// runs from -32768 to 32767, down positive.
int StickSide(int value, int previousSide);

// A press handed on: the overlay's keys to the overlay (its answer to `answer`), the
// program's keys to the game unless the overlay holds it.
void HandOn(const ControllerPress& press, HostOverlay& overlay, HostEventQueue& events,
            const std::function<void(const HostOverlay::Outcome&)>& answer);

// The left stick, one axis of it: each push to a side is one step, added to `out`.
class Stick {
 public:
  void Move(bool across, int value, bool overlayShown, std::vector<ControllerPress>& out);
  void Centre() { sideX_ = sideY_ = 0; }

 private:
  int sideX_ = 0, sideY_ = 0;
};

}  // namespace platform::window
