// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_controller.h"

#include <SDL.h>

#include "platform/sdl/sdl_keys.h"

namespace platform::sdl {
namespace {

// Pressed about two thirds of the way, let go below a third.
constexpr int kPressed = 22000, kReleased = 11000;

ControllerPress Key(SDL_Scancode scancode, Uint16 mod = 0) { return {KeyForScancode(scancode, mod), {}}; }

ControllerPress Letter(const char* letter) {
  const std::vector<KeyStroke> keys = KeysForText(letter);
  return {keys.empty() ? std::nullopt : std::optional<KeyStroke>(keys.front()), {}};
}

ControllerPress Overlay(window::OverlayKey key) { return {{}, key}; }

}  // namespace

ControllerPress PressForButton(int button, bool overlayShown) {
  if (overlayShown) {
    switch (button) {
      case SDL_CONTROLLER_BUTTON_DPAD_UP: return Overlay(window::OverlayKey::Up);
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Overlay(window::OverlayKey::Down);
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Overlay(window::OverlayKey::Left);
      case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Overlay(window::OverlayKey::Right);
      case SDL_CONTROLLER_BUTTON_A: return Overlay(window::OverlayKey::Enter);
      case SDL_CONTROLLER_BUTTON_B: return Overlay(window::OverlayKey::Esc);
      case SDL_CONTROLLER_BUTTON_BACK: return Overlay(window::OverlayKey::Options);
      default: return {};
    }
  }
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key(SDL_SCANCODE_UP);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key(SDL_SCANCODE_DOWN);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key(SDL_SCANCODE_LEFT);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key(SDL_SCANCODE_RIGHT);
    case SDL_CONTROLLER_BUTTON_A: return Key(SDL_SCANCODE_RETURN);
    case SDL_CONTROLLER_BUTTON_B: return Key(SDL_SCANCODE_ESCAPE);
    case SDL_CONTROLLER_BUTTON_X: return Letter("s");
    case SDL_CONTROLLER_BUTTON_Y: return Letter("c");
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key(SDL_SCANCODE_TAB, KMOD_LSHIFT);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key(SDL_SCANCODE_TAB);
    case SDL_CONTROLLER_BUTTON_START: return Letter("m");
    case SDL_CONTROLLER_BUTTON_BACK: return Overlay(window::OverlayKey::Options);
    default: return {};
  }
}

int StickSide(int value, int previousSide) {
  if (value <= -kPressed) return -1;
  if (value >= kPressed) return 1;
  if (value > -kReleased && value < kReleased) return 0;
  return previousSide;
}

void Controllers::Start() {
  if (running_) return;
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  running_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

// Pads plugged in or out are found here too.
void Controllers::Update() {
  if (running_) SDL_GameControllerUpdate();
}

void Controllers::Stop() {
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
  open_.clear();
  if (running_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  running_ = false;
  sideX_ = sideY_ = 0;
}

bool Controllers::TakeIn(const SDL_Event& e, bool overlayShown, std::vector<ControllerPress>& out) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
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
      if (ControllerPress p = PressForButton(e.cbutton.button, overlayShown); p.key || p.overlay) {
        out.push_back(p);
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      OnAxis(e.caxis.axis, e.caxis.value, overlayShown, out);
      return true;
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEREMAPPED:
      return true;
    default:
      return false;
  }
}

// The stick gives one step each time it is pushed to a side.
void Controllers::OnAxis(int axis, int value, bool overlayShown, std::vector<ControllerPress>& out) {
  const bool across = axis == SDL_CONTROLLER_AXIS_LEFTX;
  if (!across && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  int& side = across ? sideX_ : sideY_;
  const int now = StickSide(value, side);
  const bool pushed = now != 0 && now != side;
  side = now;
  if (!pushed) return;
  if (overlayShown) {
    if (across) out.push_back(Overlay(now < 0 ? window::OverlayKey::Left : window::OverlayKey::Right));
    else out.push_back(Overlay(now < 0 ? window::OverlayKey::Up : window::OverlayKey::Down));
  } else if (across) {
    out.push_back(Key(now < 0 ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT, KMOD_LALT));
  }
}

}  // namespace platform::sdl
