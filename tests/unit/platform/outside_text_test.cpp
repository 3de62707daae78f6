// SPDX-License-Identifier: GPL-3.0-or-later
// Text from a file as a message shows it: nothing a terminal acts on, and never all of a
// huge word.
#include "platform/outside_text.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(OutsideText, ControlBytesAreEscapedAndLongTextIsCut) {
  const std::string longWord(200'000, 'w');
  const struct {
    std::string text, shown;
  } cases[] = {
      {"MORVANT.OVL", "MORVANT.OVL"},
      {"\x1b]0;owned\x07\x1b[2J", "\\x1B]0;owned\\x07\\x1B[2J"},
      {std::string("a\0b\r\n", 5), "a\\x00b\\x0D\\x0A"},
      {"\x9b"
       "2J \x7f \xe9",
       "\\x9B2J \\x7F \\xE9"},
      {"back\\x1B", "back\\\\x1B"},
      {longWord, std::string(kQuotedBytes, 'w') + "... (200000 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Quoted(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace platform
