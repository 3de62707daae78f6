// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/web_keys.h"

#include <array>
#include <utility>

namespace platform::web {
namespace {

constexpr KeyStroke Char(uint8_t ch) {
  return KeyStroke{ch, 0};
}
constexpr KeyStroke Extended(uint8_t scan) {
  return KeyStroke{0, scan};
}

// Keys by position. Left and Right are apart: they carry Ctrl and Alt in the scan code.
constexpr std::array<std::pair<std::string_view, KeyStroke>, 14> kByPosition = {{
    {"ArrowUp", Extended(key::kUp)},
    {"ArrowDown", Extended(key::kDown)},
    {"Home", Extended(key::kHome)},
    {"End", Extended(key::kEnd)},
    {"PageUp", Extended(key::kPgUp)},
    {"PageDown", Extended(key::kPgDn)},
    {"Enter", Char(key::kEnter)},
    {"Escape", Char(key::kEsc)},
    {"Backspace", Char(key::kBackspace)},
    {"Space", Char(' ')},
    // The programs never ask for these, but a PC delivers them, and some prompts take
    // any extended key for what it is.
    {"Insert", Extended(82)},
    {"Delete", Extended(83)},
    {"ArrowLeft", Extended(key::kLeft)},
    {"ArrowRight", Extended(key::kRight)},
}};

std::optional<KeyStroke> ByPosition(std::string_view code, const BrowserKey& k) {
  if (code == "ArrowLeft") {
    if (k.ctrl) return Extended(key::kCtrlLeft);
    if (k.alt) return Extended(key::kAltLeft);
  }
  if (code == "ArrowRight") {
    if (k.ctrl) return Extended(key::kCtrlRight);
    if (k.alt) return Extended(key::kAltRight);
  }
  if (code == "Tab") return k.shift ? Extended(key::kShiftTab) : Char(key::kTab);
  for (const auto& [name, stroke] : kByPosition) {
    if (name == code) return stroke;
  }
  if (code.size() >= 2 && code[0] == 'F' && code.size() <= 3) {
    int n = 0;
    for (char c : code.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 10) return Extended(static_cast<uint8_t>(58 + n));
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyStroke> KeyForBrowserKey(const BrowserKey& k) {
  // With Num Lock off the keypad's keys mean the grey keys, and the browser names that
  // meaning in `key` ("ArrowUp", "Home"); with it on they type digits, which come as
  // characters.
  std::string_view code = k.code;
  if (code.starts_with("Numpad") && k.key.size() > 1) code = k.key;
  // On-screen keyboards often give no position, only the meaning ("Backspace", "Enter").
  if (code.empty()) code = k.key;
  if (auto stroke = ByPosition(code, k)) return stroke;
  // A character the layout types: printable ASCII only, as on the desktop. Ctrl, the
  // system key and Alt (but not AltGr, which browsers report as Ctrl+Alt on some
  // systems) with a letter type nothing on a PC.
  if (k.key.size() != 1 || k.meta || (k.ctrl != k.alt)) return std::nullopt;
  const auto byte = static_cast<unsigned char>(k.key[0]);
  if (byte <= ' ' || byte >= 0x7F) return std::nullopt;
  return Char(byte);
}

PageKey PageKeyFor(const BrowserKey& k) {
  if (k.alt && !k.ctrl && (k.code == "Enter" || k.code == "NumpadEnter")) return PageKey::kFullScreen;
  if (k.code == "Pause" || k.code == "F9") return PageKey::kPause;
  if (k.code == "F10") return PageKey::kOptions;
  if (k.code == "F12") return PageKey::kScreenshot;
  return PageKey::kNone;
}

std::optional<window::OverlayKey> OverlayKeyFor(const BrowserKey& k) {
  // Held Shift or Ctrl make no other key of the arrows for the overlay.
  const auto stroke = KeyForBrowserKey(BrowserKey{k.code, k.key});
  return stroke ? OverlayKeyFor(*stroke) : std::nullopt;
}

std::optional<window::OverlayKey> OverlayKeyFor(const KeyStroke& stroke) {
  using window::OverlayKey;
  if (stroke.ch == key::kEnter || stroke.ch == ' ') return OverlayKey::Enter;
  if (stroke.ch == key::kEsc) return OverlayKey::Esc;
  if (stroke.ch != 0) return std::nullopt;
  switch (stroke.scan) {
    case key::kUp: return OverlayKey::Up;
    case key::kDown: return OverlayKey::Down;
    case key::kLeft: return OverlayKey::Left;
    case key::kRight: return OverlayKey::Right;
    default: return std::nullopt;
  }
}

}  // namespace platform::web
