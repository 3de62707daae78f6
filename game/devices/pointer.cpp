// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/devices/pointer.h"

#include "game/game.h"

namespace morvant {

// Turns numbered requests into mouse calls and returns the answers in the caller's own two
// variables. Request 0 resets the mouse and gives it this shape and its speed, so it belongs
// before the others. HidePointer and ShowPointer use the same requests but do nothing unless
// mousePresent is set. The shape is built on the first call and kept from then on.
const platform::PointerShape& CrossingSignPointer() {
  static const platform::PointerShape shape = [] {
    platform::PointerShape s;
    s.screenMask = {0x0C30, 0x0000, 0x8001, 0xE007, 0x8001, 0x0000, 0x0C30, 0x300C,
                    0xF00F, 0xF00F, 0xF00F, 0xF00F, 0xFC3F, 0x8001, 0x0000, 0x0000};
    s.pointerMask = {0xC183, 0x718E, 0x1DB8, 0x07E0, 0x1DB8, 0x718E, 0xC183, 0x0180,
                     0x07E0, 0x07E0, 0x07E0, 0x0180, 0x0180, 0x0180, 0x7FFE, 0xFFFF};
    s.hotX = 8;
    s.hotY = 3;
    return s;
  }();
  return shape;
}

void PointerRequest(Game& g, int16_t& request, int16_t& value) {
  platform::Platform& p = g.p;
  int a = 0, b = 0, buttons = 0;
  switch (request) {
    case 0:
      if (!p.MouseInstalled()) {
        request = 0;
        value = 0;
        return;
      }
      p.MouseReset();  // its own answer is not looked at
      p.MouseSetShape(CrossingSignPointer());
      p.MouseSetSpeed(16, 16);
      request = -1;
      return;
    case 1:
      p.MouseShow();
      return;
    case 2:
      p.MouseHide();
      return;
    case 3:
      p.MouseState(buttons, a, b);
      // The request keeps the low three button bits while value gets the whole word: 11 comes back
      // as 3 and 11.
      request = static_cast<int16_t>(buttons & 7);
      value = static_cast<int16_t>(buttons);
      return;
    case 4:
      p.MouseMotion(a, b);
      request = static_cast<int16_t>(a);
      value = static_cast<int16_t>(b);
      return;
    case 5:
      p.MouseState(buttons, a, b);
      request = static_cast<int16_t>(a);
      value = static_cast<int16_t>(b);
      return;
    default:
      // Here the request is itself the first coordinate, so 0 to 5 never arrive as moves.
      p.MouseMove(request, value);
      return;
  }
}

void HidePointer(Game& g) {
  if (!g.s.mousePresent) return;
  int16_t r = 2, v = 0;
  PointerRequest(g, r, v);
}

void ShowPointer(Game& g) {
  if (!g.s.mousePresent) return;
  int16_t r = 1, v = 0;
  PointerRequest(g, r, v);
}

}  // namespace morvant
