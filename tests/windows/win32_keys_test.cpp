// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' key messages give the same DOS keys as the scripts' names for them (which
// the other backends' tests hold to as well).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/win32/win32_keys.h"

namespace platform::win32 {
namespace {

struct Case {
  PcKey key;
  const char* name;  // the script's name of the DOS key; nullptr: none (a character, or not ours)
};

PcKey Pc(uint8_t scan, bool extended = false) {
  PcKey k;
  k.scan = scan;
  k.extended = extended;
  return k;
}
PcKey With(PcKey k, bool shift, bool ctrl, bool alt, bool numLock = false) {
  k.shift = shift;
  k.ctrl = ctrl;
  k.alt = alt;
  k.numLock = numLock;
  return k;
}

TEST(Win32Keys, ScanCodesGiveTheKeysTheScriptsName) {
  const Case cases[] = {
      {Pc(0x48, true), "Up"},
      {Pc(0x50, true), "Down"},
      {Pc(0x47, true), "Home"},
      {Pc(0x4F, true), "End"},
      {Pc(0x49, true), "PgUp"},
      {Pc(0x51, true), "PgDn"},
      {Pc(0x4B, true), "Left"},
      {With(Pc(0x4B, true), false, true, false), "Ctrl+Left"},
      {With(Pc(0x4D, true), false, false, true), "Alt+Right"},
      {With(Pc(0x4D, true), false, true, false), "Ctrl+Right"},
      {With(Pc(0x4B, true), false, false, true), "Alt+Left"},
      // The keypad's arrows are the grey ones while Num Lock is off, digits while on.
      {Pc(0x48), "Up"},
      {With(Pc(0x48), false, false, false, true), nullptr},
      // Num Lock does not touch the grey keys.
      {With(Pc(0x48, true), false, false, false, true), "Up"},
      {Pc(0x0F), "Tab"},
      {With(Pc(0x0F), true, false, false), "Shift+Tab"},
      {Pc(0x1C), "Enter"},
      {Pc(0x1C, true), "Enter"},  // the keypad's Enter
      {Pc(0x01), "Esc"},
      {Pc(0x0E), "Backspace"},
      {Pc(0x39), "Space"},
      {Pc(0x1E), nullptr},  // A: typed, it comes as a character
      {Pc(0x2A), nullptr},  // Shift alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name ? c.name : "(none)") + " from scan " + std::to_string(c.key.scan));
    const auto got = KeyForPcKey(c.key);
    if (!c.name) {
      EXPECT_FALSE(got.has_value());
      continue;
    }
    const auto want = KeyFromName(c.name);
    ASSERT_TRUE(want.has_value());
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, *want);
  }
}

TEST(Win32Keys, FunctionKeysAndTheOthersAPcDeliversCarryTheirDosScanCodes) {
  for (uint8_t n = 1; n <= 10; ++n) {
    const auto got = KeyForPcKey(Pc(static_cast<uint8_t>(0x3A + n)));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, (KeyStroke{0, static_cast<uint8_t>(58 + n)})) << "F" << int(n);
  }
  EXPECT_EQ(KeyForPcKey(Pc(0x52, true)), (KeyStroke{0, 82}));  // Insert
  EXPECT_EQ(KeyForPcKey(Pc(0x53, true)), (KeyStroke{0, 83}));  // Delete
}

TEST(Win32Keys, CharactersArePrintableAsciiTypedWithoutCtrlOrAltAlone) {
  EXPECT_EQ(KeyForCharacter(L'a', false, false), KeyFromName("a"));
  EXPECT_EQ(KeyForCharacter(L'7', false, false), KeyFromName("7"));
  EXPECT_EQ(KeyForCharacter(L'@', true, true), (KeyStroke{'@', 0}));  // AltGr on many layouts
  EXPECT_FALSE(KeyForCharacter(L'a', true, false).has_value());
  EXPECT_FALSE(KeyForCharacter(L'a', false, true).has_value());
  EXPECT_FALSE(KeyForCharacter(L' ', false, false).has_value());  // Space comes by its scan code
  EXPECT_FALSE(KeyForCharacter(L'\r', false, false).has_value());
  EXPECT_FALSE(KeyForCharacter(L'\u00e9', false, false).has_value());
}

TEST(Win32Keys, AltEnterIsTheWindowsNotTheProgramsAndOnlyIt) {
  EXPECT_TRUE(IsFullScreenToggle(With(Pc(0x1C), false, false, true)));
  EXPECT_TRUE(IsFullScreenToggle(With(Pc(0x1C, true), false, false, true)));
  EXPECT_FALSE(IsFullScreenToggle(Pc(0x1C)));
  EXPECT_FALSE(IsFullScreenToggle(With(Pc(0x1C), false, true, true)));
  EXPECT_FALSE(IsFullScreenToggle(With(Pc(0x4B, true), false, false, true)));
}

}  // namespace
}  // namespace platform::win32
