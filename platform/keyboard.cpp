// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/keyboard.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {

namespace {

// Translates script key names into DOS-style key strokes, and buffers strokes until a reader takes
// them as strings. Both sides share one form: a plain key has a character, an extended key has
// character 0 and a scan code.
struct NamedKey {
  std::string_view name;
  KeyStroke key;
};

constexpr KeyStroke Char(uint8_t ch) {
  return KeyStroke{ch, 0};
}
constexpr KeyStroke Extended(uint8_t scan) {
  return KeyStroke{0, scan};
}

constexpr std::array<NamedKey, 18> kNamedKeys{{
    {"Left", Extended(key::kLeft)},
    {"Right", Extended(key::kRight)},
    {"Up", Extended(key::kUp)},
    {"Down", Extended(key::kDown)},
    {"Home", Extended(key::kHome)},
    {"End", Extended(key::kEnd)},
    {"PgUp", Extended(key::kPgUp)},
    {"PgDn", Extended(key::kPgDn)},
    {"Enter", Char(key::kEnter)},
    {"Esc", Char(key::kEsc)},
    {"Tab", Char(key::kTab)},
    {"Shift+Tab", Extended(key::kShiftTab)},
    {"Backspace", Char(key::kBackspace)},
    {"Space", Char(' ')},
    {"Ctrl+Left", Extended(key::kCtrlLeft)},
    {"Ctrl+Right", Extended(key::kCtrlRight)},
    {"Alt+Left", Extended(key::kAltLeft)},
    {"Alt+Right", Extended(key::kAltRight)},
}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // With both ends given, equal also compares lengths, so "Page" does not match "PgUp" and a mere
  // prefix such as "Ctrl" matches nothing.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // tolower is undefined for negative values other than EOF, hence the casts.
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::optional<KeyStroke> KeyFromName(std::string_view name) {
  // Letters keep their case here, unlike the table's names: "a" gives 97 and "A" gives 65.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    return Char(static_cast<uint8_t>(name[0]));
  }
  for (const NamedKey& k : kNamedKeys) {
    if (SameIgnoringCase(k.name, name)) return k.key;
  }
  return std::nullopt;
}

void KeyBuffer::Push(KeyStroke k) {
  if (k.repeat && !keys_.empty()) return;
  if (keys_.size() >= kCapacity) return;  // a full buffer takes nothing more, as on the PC
  keys_.push_back(k);
}

std::string KeyBuffer::Take() {
  if (keys_.empty()) return {};
  const KeyStroke k = keys_.front();
  keys_.pop_front();
  if (k.ch != 0) return std::string(1, static_cast<char>(k.ch));
  // The braces build a two-character string that keeps the leading zero: Up (72) comes out as
  // "\0H".
  return std::string{'\0', static_cast<char>(k.scan)};
}

}  // namespace platform
