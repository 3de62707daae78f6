// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/script.h"

#include <gtest/gtest.h>

namespace platform::headless {
namespace {

using Kind = Statement::Kind;

TEST(ParseScript, EveryStatement) {
  const auto s = ParseScript(
      "# a comment line\n"
      "\n"
      "key Right 3   # keys\n"
      "key q\n"
      "type CREW 7\n"
      "move 615 390\n"
      "down right\n"
      "up\n"
      "click 10 20 middle\n"
      "wait 1.25\n"
      "shot out/screen.png\n"
      "dump state.json\n"
      "read 1 455 80 double\n"
      "read 71 94 8\n"
      "echo hello  world\n");
  // Fifteen lines give thirteen statements, because the comment and the blank line yield none. It
  // is an ASSERT since the checks below index the list.
  ASSERT_EQ(s.size(), 13u);
  EXPECT_EQ(s[0].kind, Kind::Key);
  EXPECT_EQ(s[0].line, 3);
  EXPECT_EQ(s[0].key, (KeyStroke{0, 77}));
  EXPECT_EQ(s[0].count, 3);
  EXPECT_EQ(s[1].count, 1);
  EXPECT_EQ(s[2].kind, Kind::Type);
  // The text runs to the end of the line, so its inner space is kept; the echo at the end keeps
  // two in a row.
  EXPECT_EQ(s[2].text, "CREW 7");
  EXPECT_EQ(s[3].x, 615);
  EXPECT_EQ(s[3].y, 390);
  EXPECT_EQ(s[4].kind, Kind::Down);
  // Buttons are bit values: right is 2 and middle, further down, is 4.
  EXPECT_EQ(s[4].button, 2);
  EXPECT_EQ(s[5].kind, Kind::Up);
  EXPECT_EQ(s[6].kind, Kind::Click);
  EXPECT_EQ(s[6].button, 4);
  EXPECT_DOUBLE_EQ(s[7].seconds, 1.25);
  EXPECT_EQ(s[8].text, "out/screen.png");
  EXPECT_EQ(s[9].kind, Kind::Dump);
  EXPECT_TRUE(s[10].doubleHeight);
  EXPECT_EQ(s[10].length, 80);
  EXPECT_FALSE(s[11].doubleHeight);
  EXPECT_EQ(s[11].x, 71);
  EXPECT_EQ(s[12].text, "hello  world");
}

TEST(ParseScript, ErrorsNameTheLine) {
  // Pairs a bad line with words its message must contain. Coordinates end at 639 and columns start
  // at 1, so "move 640 0" and "read 0 0 1" are just outside.
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"key Foo", "unknown key name"}, {"key", "wrong number"},    {"key a 0", "out of range"},
      {"move 640 0", "out of range"},  {"move 1", "wrong number"}, {"click 1 2 side", "button"},
      {"wait -1", "seconds"},          {"wait soon", "seconds"},   {"read 1 2 3 triple", "double"},
      {"read 0 0 1", "out of range"},  {"shot", "file name"},      {"type", "text"},
      {"jump 3", "unknown statement"}, {"up now", "wrong number"},
  };
  for (const Case& c : cases) {
    try {
      ParseScript(std::string("echo fine\n\n") + c.line + "\n");
      // Reached only when no exception came, which means the line was accepted.
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line, 3) << c.line;
      EXPECT_NE(std::string(e.what()).find("line 3: "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace platform::headless
