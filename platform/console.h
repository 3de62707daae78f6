// SPDX-License-Identifier: GPL-3.0-or-later
// DOS console output: a teletype on the screen, graphics or text, and in text mode the
// terminal too.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class Platform;

// Code page 437 text to UTF-8 (BEL, BS, TAB, LF and CR stay controls).
std::string Cp437ToUtf8(std::string_view cp437);

class Console {
 public:
  explicit Console(Platform& p) : p_(p) {}
  // Code page 437 bytes. CR and LF move the cursor and the screen scrolls at the bottom:
  // 30 rows on the graphics screen, the 25 of the text screen in text mode. In text mode
  // the text also goes to the terminal as UTF-8, each CR LF as a single line feed.
  void Write(std::string_view cp437);
  void Home() {
    row_ = 1;
    column_ = 1;
  }
  int row() const { return row_; }
  int column() const { return column_; }
  int colour = 7;  // of the characters on the graphics screen, drawn on colour 0

 private:
  void WriteText(std::string_view cp437);
  void Put(uint8_t code);
  void NewLine();
  void Scroll();
  int Rows() const;
  Platform& p_;
  int row_ = 1, column_ = 1;  // 30 rows of 80 in mode 0x12, 25 in mode 3
  char lastTextChar_ = 0;     // across writes, to pair a CR with the LF before it
};

}  // namespace platform
