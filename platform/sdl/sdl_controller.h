// SPDX-License-Identifier: GPL-3.0-or-later
// Game controllers through SDL's game controller interface: any pad SDL knows a mapping
// for, plugged in before the window opens or while it is open. Its buttons mean what
// platform/window/controller_map.h says.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/keyboard.h"
#include "platform/window/controller_map.h"

// SDL's own types stay out of this header, as out of the host's.
union SDL_Event;
struct _SDL_GameController;

namespace platform::sdl {

using window::ControllerPress;

// SDL's button (SDL_GameControllerButton) as the shared map names it; none for a button
// the map leaves alone.
std::optional<window::PadButton> PadButtonOf(int sdlButton);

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
  static constexpr int kPadWaitMs = 10;
  bool running_ = false;
  std::map<int32_t, _SDL_GameController*> open_;  // by joystick instance
  window::Stick stick_;
};

}  // namespace platform::sdl
