// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/controller_map.h"

namespace platform::window {
namespace {

// Pressed about two thirds of the way, let go below a third.
constexpr int kPressed = 22000, kReleased = 11000;

// This and Overlay each fill one half of the press and leave the other empty, which is how HandOn
// tells where it goes.
ControllerPress Key(const char* name) { return {KeyFromName(name), {}}; }
ControllerPress Overlay(OverlayKey key) { return {{}, key}; }

}  // namespace

ControllerPress PressForButton(PadButton button, bool overlayShown) {
  if (overlayShown) {
    switch (button) {
      case PadButton::DpadUp: return Overlay(OverlayKey::Up);
      case PadButton::DpadDown: return Overlay(OverlayKey::Down);
      case PadButton::DpadLeft: return Overlay(OverlayKey::Left);
      case PadButton::DpadRight: return Overlay(OverlayKey::Right);
      case PadButton::A: return Overlay(OverlayKey::Enter);
      case PadButton::B: return Overlay(OverlayKey::Esc);
      case PadButton::Back: return Overlay(OverlayKey::Options);
      // X, Y, the shoulders and Start give an empty press while the overlay is up, so they cannot
      // reach the program behind it.
      default: return {};
    }
  }
  switch (button) {
    case PadButton::DpadUp: return Key("Up");
    case PadButton::DpadDown: return Key("Down");
    case PadButton::DpadLeft: return Key("Left");
    case PadButton::DpadRight: return Key("Right");
    case PadButton::A: return Key("Enter");
    case PadButton::B: return Key("Esc");
    case PadButton::X: return Key("s");
    case PadButton::Y: return Key("c");
    case PadButton::LeftShoulder: return Key("Shift+Tab");
    case PadButton::RightShoulder: return Key("Tab");
    case PadButton::Start: return Key("m");
    case PadButton::Back: return Overlay(OverlayKey::Options);
  }
  return {};
}

int StickSide(int value, int previousSide) {
  if (value <= -kPressed) return -1;
  if (value >= kPressed) return 1;
  if (value > -kReleased && value < kReleased) return 0;
  // Between the two limits the old side stands: a stick going from 0 to 15000 is still at 0, while
  // one falling from 25000 to 15000 is still at 1.
  return previousSide;
}

void Stick::Move(bool across, int value, bool overlayShown, std::vector<ControllerPress>& out) {
  int& side = across ? sideX_ : sideY_;
  const int now = StickSide(value, side);
  // Only arriving at a side counts, so a stick held there does not repeat and one let go gives
  // nothing.
  const bool pushed = now != 0 && now != side;
  // Stored before the return below, so that coming back to the middle is remembered and the next
  // push counts again.
  side = now;
  if (!pushed) return;
  if (overlayShown) {
    if (across) out.push_back(Overlay(now < 0 ? OverlayKey::Left : OverlayKey::Right));
    else out.push_back(Overlay(now < 0 ? OverlayKey::Up : OverlayKey::Down));
  } else if (across) {
    // With the overlay hidden, up and down give no press, though their side is still tracked.
    out.push_back(Key(now < 0 ? "Alt+Left" : "Alt+Right"));
  }
}

void HandOn(const ControllerPress& press, HostOverlay& overlay, HostEventQueue& events,
            const std::function<void(const HostOverlay::Outcome&)>& answer) {
  if (press.overlay) {
    answer(overlay.Press(*press.overlay));
  } else if (press.key && !overlay.HoldsGame()) {
    // A key that comes while the overlay holds the game is dropped, not kept for later.
    HostEvent event;
    event.key = *press.key;
    events.Push(event);
  }
}

}  // namespace platform::window
