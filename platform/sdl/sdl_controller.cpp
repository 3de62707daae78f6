// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_controller.h"

#include <SDL.h>

namespace platform::sdl {

// Turns SDL's controller events into the presses of the shared pad map. After Start, Update has
// SDL read the pads, and the events that follow go to TakeIn, which keeps open_ in step with the
// pads plugged in and appends button and left stick presses to the caller's list. Stop closes it
// all down and does no harm when nothing was started.
std::optional<window::PadButton> PadButtonOf(int sdlButton) {
  using window::PadButton;
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
  }
}

void Controllers::Start() {
  if (running_) return;
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  // On failure running_ stays false: Update then does nothing, and a later Start tries again.
  running_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

// Pads plugged in or out are found here too.
void Controllers::Update() {
  if (running_) SDL_GameControllerUpdate();
}

void Controllers::Stop() {
  // The pads are closed while their subsystem still runs.
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
  open_.clear();
  if (running_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  running_ = false;
  stick_.Centre();
}

bool Controllers::TakeIn(const SDL_Event& e, bool overlayShown, std::vector<ControllerPress>& out) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        // Here `which` is a device index, but in a removal it is the instance id, hence this key.
        open_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
        SDL_GameControllerClose(it->second);
        open_.erase(it);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      if (const auto button = PadButtonOf(e.cbutton.button)) {
        // A press with neither a key nor an overlay action is dropped.
        if (ControllerPress p = window::PressForButton(*button, overlayShown); p.key || p.overlay) {
          out.push_back(p);
        }
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      // The right stick and the triggers add nothing, yet count as taken in.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stick_.Move(e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX, e.caxis.value, overlayShown, out);
      }
      return true;
    // Presses carry no release, so there is nothing to undo here.
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEREMAPPED:
      return true;
    default:
      return false;
  }
}

}  // namespace platform::sdl
