// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_keys.h"

namespace platform::sdl {
namespace {

constexpr KeyStroke Char(uint8_t ch) {
  return KeyStroke{ch, 0};
}
constexpr KeyStroke Extended(uint8_t scan) {
  return KeyStroke{0, scan};
}

// The navigation keys of the keypad act as the grey keys while Num Lock is off, as on a
// PC; with Num Lock on they type digits, which arrive as text.
SDL_Scancode KeypadAsGreyKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_KP_8:
      return SDL_SCANCODE_UP;
    case SDL_SCANCODE_KP_2:
      return SDL_SCANCODE_DOWN;
    case SDL_SCANCODE_KP_4:
      return SDL_SCANCODE_LEFT;
    case SDL_SCANCODE_KP_6:
      return SDL_SCANCODE_RIGHT;
    case SDL_SCANCODE_KP_7:
      return SDL_SCANCODE_HOME;
    case SDL_SCANCODE_KP_1:
      return SDL_SCANCODE_END;
    case SDL_SCANCODE_KP_9:
      return SDL_SCANCODE_PAGEUP;
    case SDL_SCANCODE_KP_3:
      return SDL_SCANCODE_PAGEDOWN;
    case SDL_SCANCODE_KP_0:
      return SDL_SCANCODE_INSERT;
    case SDL_SCANCODE_KP_PERIOD:
      return SDL_SCANCODE_DELETE;
    default:
      return SDL_SCANCODE_UNKNOWN;
  }
}

// Left and Right carry the modifier in the scan code (the game scrolls with them).
KeyStroke Horizontal(uint8_t plain, uint8_t withCtrl, uint8_t withAlt, Uint16 mod) {
  if (mod & KMOD_CTRL) return Extended(withCtrl);
  if (mod & KMOD_ALT) return Extended(withAlt);
  return Extended(plain);
}

}  // namespace

std::optional<KeyStroke> KeyForScancode(SDL_Scancode scancode, Uint16 mod) {
  if (!(mod & KMOD_NUM)) {
    if (SDL_Scancode grey = KeypadAsGreyKey(scancode); grey != SDL_SCANCODE_UNKNOWN) {
      scancode = grey;
    }
  }
  switch (scancode) {
    case SDL_SCANCODE_UP:
      return Extended(key::kUp);
    case SDL_SCANCODE_DOWN:
      return Extended(key::kDown);
    case SDL_SCANCODE_LEFT:
      return Horizontal(key::kLeft, key::kCtrlLeft, key::kAltLeft, mod);
    case SDL_SCANCODE_RIGHT:
      return Horizontal(key::kRight, key::kCtrlRight, key::kAltRight, mod);
    case SDL_SCANCODE_HOME:
      return Extended(key::kHome);
    case SDL_SCANCODE_END:
      return Extended(key::kEnd);
    case SDL_SCANCODE_PAGEUP:
      return Extended(key::kPgUp);
    case SDL_SCANCODE_PAGEDOWN:
      return Extended(key::kPgDn);
    case SDL_SCANCODE_TAB:
      return (mod & KMOD_SHIFT) ? Extended(key::kShiftTab) : Char(key::kTab);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Char(key::kEnter);
    case SDL_SCANCODE_ESCAPE:
      return Char(key::kEsc);
    case SDL_SCANCODE_BACKSPACE:
      return Char(key::kBackspace);
    case SDL_SCANCODE_SPACE:
      return Char(' ');
    // The programs never ask for these, but a PC delivers them, and some prompts take
    // any extended key for what it is.
    case SDL_SCANCODE_INSERT:
      return Extended(82);
    case SDL_SCANCODE_DELETE:
      return Extended(83);
    default:
      if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        return Extended(static_cast<uint8_t>(59 + (scancode - SDL_SCANCODE_F1)));
      }
      return std::nullopt;
  }
}

bool IsFullScreenToggle(SDL_Scancode scancode, Uint16 mod) {
  return (mod & KMOD_ALT) && (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER);
}

std::vector<KeyStroke> KeysForText(std::string_view utf8) {
  std::vector<KeyStroke> keys;
  for (char c : utf8) {
    auto byte = static_cast<unsigned char>(c);
    // Bytes of a multi-byte character are all 0x80 and up, so skipping them drops the
    // whole character: the programs only know code page 437, never typed beyond ASCII.
    if (byte > ' ' && byte < 0x7F) keys.push_back(Char(byte));
  }
  return keys;
}

}  // namespace platform::sdl
