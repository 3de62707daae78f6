// DOS console output: a teletype on the graphics screen, or the terminal in text mode.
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
  // Code page 437 bytes. On the graphics screen CR and LF move the cursor and the screen
  // scrolls at the bottom; in text mode the text goes to the terminal as UTF-8, each
  // CR LF as a single line feed.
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
  Platform& p_;
  int row_ = 1, column_ = 1;  // 30 rows of 80 in mode 0x12
  char lastTextChar_ = 0;     // across writes, to pair a CR with the LF before it
};

}  // namespace platform
