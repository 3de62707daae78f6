// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/keyboard.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// A key with a character puts it in ch and leaves scan 0; a key without one has ch 0 and its code
// in scan. Single letters keep their case, while "enter" gives the same 13 as "Enter".
TEST(KeyFromName, NamesGiveTheirDosCodes) {
  struct Case {
    const char* name;
    uint8_t ch, scan;
  } cases[] = {
      {"a", 'a', 0},         {"Z", 'Z', 0},         {"7", '7', 0},          {"Space", ' ', 0},
      {"Enter", 13, 0},      {"Esc", 27, 0},        {"Tab", 9, 0},          {"Backspace", 8, 0},
      {"Shift+Tab", 0, 15},  {"Left", 0, 75},       {"Right", 0, 77},       {"Up", 0, 72},
      {"Down", 0, 80},       {"Home", 0, 71},       {"End", 0, 79},         {"PgUp", 0, 73},
      {"PgDn", 0, 81},       {"Ctrl+Left", 0, 115}, {"Ctrl+Right", 0, 116}, {"Alt+Left", 0, 155},
      {"Alt+Right", 0, 157}, {"enter", 13, 0},
  };
  for (const Case& c : cases) {
    const auto k = KeyFromName(c.name);
    // Has to stop the test here: the lines below dereference k, which is undefined for an empty
    // optional.
    ASSERT_TRUE(k.has_value()) << c.name;
    EXPECT_EQ(k->ch, c.ch) << c.name;
    EXPECT_EQ(k->scan, c.scan) << c.name;
  }
  for (const char* bad : {"", "Foo", "ab", "+", "Ctrl+"}) EXPECT_FALSE(KeyFromName(bad)) << bad;
}

TEST(KeyBuffer, GivesCharactersAndExtendedCodes) {
  KeyBuffer keys;
  EXPECT_EQ(keys.Take(), "");
  keys.Push(KeyStroke{'A', 30});
  keys.Push(KeyStroke{0, 72});
  EXPECT_EQ(keys.Take(), "A");
  // The length is given because the string starts with a NUL, where a plain literal would end at
  // once. 'H' is 72, the scan code pushed above.
  EXPECT_EQ(keys.Take(), std::string("\0H", 2));
  EXPECT_TRUE(keys.Empty());
}

TEST(KeyBuffer, RepeatsDoNotPileUpAndTheBufferIsSmall) {
  KeyBuffer keys;
  keys.Push(KeyStroke{0, 77, true});  // a repeat into an empty buffer counts
  keys.Push(KeyStroke{0, 77, true});  // but not while one still waits
  EXPECT_EQ(keys.Take(), std::string("\0M", 2));
  EXPECT_TRUE(keys.Empty());
  // None of these is marked as a repeat, so only the buffer's size limits how many stay.
  for (int i = 0; i < 20; ++i) keys.Push(KeyStroke{static_cast<uint8_t>('a' + i), 0});
  int n = 0;
  while (!keys.Take().empty()) ++n;
  EXPECT_EQ(n, static_cast<int>(KeyBuffer::kCapacity));
}

}  // namespace
}  // namespace platform
