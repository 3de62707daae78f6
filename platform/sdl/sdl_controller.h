// SPDX-License-Identifier: GPL-3.0-or-later
// Game controllers through SDL's game controller interface: any pad SDL knows a mapping
// for, plugged in before the window opens or while it is open. Its buttons become the
// keys the programs know (or the host's own, for the overlay):
//   d-pad          Left / Right (and Up / Down)     left stick   the view a step left / right
//   A              Enter                            B            Esc
//   X              S (switch)                       Y            C (coupler)
//   shoulders      Shift+Tab / Tab                  Start        M (the menu)
//   Back           the options overlay
// While the overlay is up the d-pad and the stick choose and change its lines, A and B
// are its Enter and Esc.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/keyboard.h"
#include "platform/window/host_overlay.h"

// SDL's own types stay out of this header, as out of the host's.
union SDL_Event;
struct _SDL_GameController;

namespace platform::sdl {

// What one controller input means: a key for the program or one for the overlay.
struct ControllerPress {
  std::optional<KeyStroke> key;
  std::optional<window::OverlayKey> overlay;
};

// The meaning of a button pressed, with the overlay up or not.
ControllerPress PressForButton(int button, bool overlayShown);

// The stick's side as it crosses into it: -1 left (or up), +1 right (or down), 0 back in
// the middle; hysteresis keeps a stick resting near the edge from chattering.
int StickSide(int value, int previousSide);

class Controllers {
 public:
  Controllers() = default;
  ~Controllers() { Stop(); }
  Controllers(const Controllers&) = delete;
  Controllers& operator=(const Controllers&) = delete;

  // SDL's controller subsystem: its devices are announced as events from then on.
  void Start();
  void Stop();
  bool running() const { return running_; }
  int count() const { return static_cast<int>(open_.size()); }

  // SDL would otherwise poll the pads every millisecond whenever one is plugged in (its
  // waits turn into a loop of 1 ms sleeps): we look at them ourselves, after every wait,
  // and the host's waits are cut to this many ms while a pad is open (-1: no limit).
  void Update();
  int LongestWaitMs() const { return open_.empty() ? -1 : kPadWaitMs; }

  // Takes in a controller event; false when `e` is none. What it means is added to `out`.
  bool TakeIn(const SDL_Event& e, bool overlayShown, std::vector<ControllerPress>& out);

 private:
  void OnAxis(int axis, int value, bool overlayShown, std::vector<ControllerPress>& out);

  static constexpr int kPadWaitMs = 10;
  bool running_ = false;
  std::map<int32_t, _SDL_GameController*> open_;  // by joystick instance
  int sideX_ = 0, sideY_ = 0;
};

}  // namespace platform::sdl
