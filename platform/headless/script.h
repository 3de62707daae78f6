// SPDX-License-Identifier: GPL-3.0-or-later
// The headless runner's scripts: one statement per line, '#' starts a comment.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace platform::headless {

struct Statement {
  enum class Kind { Key, Type, Move, Down, Up, Click, Wait, Shot, Dump, Read, Echo };
  Kind kind = Kind::Echo;
  int line = 0;
  KeyStroke key;              // Key
  int count = 1;              // Key: presses
  std::string text;           // Type, Echo; the file of Shot and Dump
  int x = 0, y = 0;           // Move, Click; Read: text column and pixel row
  int button = 1;             // Down, Click: the button's bit
  double seconds = 0;         // Wait
  int length = 0;             // Read: cells
  bool doubleHeight = false;  // Read
};

// An unparsable line: what() names the line ("line 3: unknown key name \"Foo\"").
struct ScriptError : std::runtime_error {
  ScriptError(int line, const std::string& message);
  int line;
};

std::vector<Statement> ParseScript(std::string_view text);

}  // namespace platform::headless
