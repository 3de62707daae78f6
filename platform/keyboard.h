// SPDX-License-Identifier: GPL-3.0-or-later
// The key buffer: DOS-style key codes, read without waiting.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A key as the keyboard delivers it: a character, or character 0 and a scan code.
struct KeyStroke {
  uint8_t ch = 0;
  uint8_t scan = 0;
  bool repeat = false;  // an auto-repeat of a held key
  bool operator==(const KeyStroke& o) const { return ch == o.ch && scan == o.scan; }
};

namespace key {
constexpr uint8_t kEnter = 13, kEsc = 27, kTab = 9, kBackspace = 8;
// Scan codes of extended keys (delivered after a character 0).
constexpr uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
constexpr uint8_t kHome = 71, kEnd = 79, kPgUp = 73, kPgDn = 81;
constexpr uint8_t kCtrlLeft = 115, kCtrlRight = 116, kAltLeft = 155, kAltRight = 157;
constexpr uint8_t kShiftTab = 15;
}  // namespace key

// The key for a script name: a letter or digit (as written), Space, or one of Left Right
// Up Down Home End PgUp PgDn Enter Esc Tab Shift+Tab Backspace Ctrl+Left Ctrl+Right
// Alt+Left Alt+Right (in any case).
std::optional<KeyStroke> KeyFromName(std::string_view name);

class KeyBuffer {
 public:
  static constexpr size_t kCapacity = 15;  // as small as the PC's, so keys never pile up
  // A repeat of a held key is dropped while the buffer still holds keys, so a released
  // key never keeps acting.
  void Push(KeyStroke k);
  bool Empty() const { return keys_.empty(); }
  // "", one character, or "\0" followed by the scan code.
  std::string Take();
  void Clear() { keys_.clear(); }

 private:
  std::deque<KeyStroke> keys_;
};

}  // namespace platform
