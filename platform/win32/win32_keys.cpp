// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_keys.h"

#include <windows.h>

namespace platform::win32 {
namespace {

constexpr KeyStroke Char(uint8_t ch) {
  return KeyStroke{ch, 0};
}
constexpr KeyStroke Extended(uint8_t scan) {
  return KeyStroke{0, scan};
}

constexpr uint8_t kScanEsc = 0x01, kScanBackspace = 0x0E, kScanTab = 0x0F, kScanEnter = 0x1C;
constexpr uint8_t kScanSpace = 0x39, kScanF1 = 0x3B, kScanF10 = 0x44;
constexpr uint8_t kScanInsert = 0x52, kScanDelete = 0x53;

// The keypad's keys and the grey ones share these codes; the keypad's mean the grey keys
// while Num Lock is off, as on a PC, and type digits (WM_CHAR) while it is on.
bool NavigationCode(uint8_t scan) {
  switch (scan) {
    case key::kUp:
    case key::kDown:
    case key::kLeft:
    case key::kRight:
    case key::kHome:
    case key::kEnd:
    case key::kPgUp:
    case key::kPgDn:
    case kScanInsert:
    case kScanDelete:
      return true;
    default:
      return false;
  }
}

// Left and Right carry the modifier in the scan code (the game scrolls with them).
KeyStroke Navigation(const PcKey& k) {
  if (k.scan == key::kLeft) {
    if (k.ctrl) return Extended(key::kCtrlLeft);
    if (k.alt) return Extended(key::kAltLeft);
  }
  if (k.scan == key::kRight) {
    if (k.ctrl) return Extended(key::kCtrlRight);
    if (k.alt) return Extended(key::kAltRight);
  }
  return Extended(k.scan);
}

}  // namespace

std::optional<KeyStroke> KeyForPcKey(const PcKey& k) {
  if (NavigationCode(k.scan)) {
    if (!k.extended && k.numLock) return std::nullopt;  // a digit of the keypad
    return Navigation(k);
  }
  switch (k.scan) {
    case kScanTab:
      return k.shift ? Extended(key::kShiftTab) : Char(key::kTab);
    case kScanEnter:
      return Char(key::kEnter);
    case kScanEsc:
      return Char(key::kEsc);
    case kScanBackspace:
      return Char(key::kBackspace);
    case kScanSpace:
      return Char(' ');
    default:
      if (k.scan >= kScanF1 && k.scan <= kScanF10 && !k.extended) return Extended(k.scan);
      return std::nullopt;
  }
}

std::optional<KeyStroke> KeyForCharacter(wchar_t c, bool ctrl, bool alt) {
  if (ctrl != alt) return std::nullopt;
  if (c <= L' ' || c >= 0x7F) return std::nullopt;
  return Char(static_cast<uint8_t>(c));
}

bool IsFullScreenToggle(const PcKey& k) {
  return k.alt && !k.ctrl && k.scan == kScanEnter;
}

static_assert(kScreenshotVirtualKey == VK_F12);

std::optional<window::OverlayKey> HostKeyForVirtualKey(unsigned virtualKey) {
  switch (virtualKey) {
    case VK_PAUSE:
    case VK_F9: return window::OverlayKey::Pause;
    case VK_F10: return window::OverlayKey::Options;
    default: return std::nullopt;
  }
}

std::optional<window::OverlayKey> OverlayKeyForVirtualKey(unsigned virtualKey) {
  switch (virtualKey) {
    case VK_UP: return window::OverlayKey::Up;
    case VK_DOWN: return window::OverlayKey::Down;
    case VK_LEFT: return window::OverlayKey::Left;
    case VK_RIGHT: return window::OverlayKey::Right;
    case VK_RETURN:
    case VK_SPACE: return window::OverlayKey::Enter;
    case VK_ESCAPE: return window::OverlayKey::Esc;
    default: return std::nullopt;
  }
}

}  // namespace platform::win32
