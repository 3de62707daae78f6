// DOS console output: a teletype on the graphics screen, or the terminal in text mode.
#pragma once
#include <string>
#include <string_view>

namespace platform {

class Platform;

// Code page 437 text to UTF-8.
std::string Cp437ToUtf8(std::string_view cp437);

class Console {
 public:
  explicit Console(Platform& p) : p_(p) {}
  // Code page 437 bytes; CR and LF move the cursor, the screen scrolls at the bottom.
  void Write(std::string_view cp437);
  void Home() { row_ = 1; column_ = 1; }
  int row() const { return row_; }
  int column() const { return column_; }

 private:
  void Scroll();
  Platform& p_;
  int row_ = 1, column_ = 1;  // 30 rows of 80 in mode 0x12
};

}  // namespace platform
