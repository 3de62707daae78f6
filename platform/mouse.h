// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse driver's state: what interrupt 0x33 keeps for its callers.
#pragma once
#include <array>
#include <cstdint>

namespace platform {

struct PointerShape {
  std::array<uint16_t, 16> screenMask{};   // ANDed with the screen, bit 15 leftmost
  std::array<uint16_t, 16> pointerMask{};  // then XORed
  int hotX = 0, hotY = 0;
  bool operator==(const PointerShape&) const = default;
};

struct MouseState {
  bool installed = false;           // a driver answers interrupt 0x33
  int showCount = -1;               // the pointer is drawn while this is 0
  int x = 0, y = 0;                 // screen pixels, 0..639 and 0..479
  int buttons = 0;                  // bit 0 left, bit 1 right, bit 2 middle
  int motionX = 0, motionY = 0;     // mickeys since the last reading of the counters
  int mickeysX = 8, mickeysY = 16;  // mickeys per 8 pixels
  PointerShape shape;
  bool Visible() const { return installed && showCount >= 0; }
};

// The driver's standard arrow, until a program sets its own shape.
PointerShape DefaultPointerShape();

}  // namespace platform
