// SPDX-License-Identifier: GPL-3.0-or-later
// The text screen of mode 3: 80 x 25 cells of a character and its attribute, as the PC
// kept them in its text memory, and how they are drawn into the 640 x 480 frame.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kCellHeight = 16;
// The 640 x 400 text screen sits in the middle of the 640 x 480 frame, 40 rows of black
// above and below: the font keeps its square pixels, and the window keeps the size and
// scaling it has for the graphics screens on either side.
constexpr int kTextTop = 40;

// Attribute: bits 0-3 the character's colour, bits 4-6 the background's (bit 7, blink on
// the PC, is left out).
constexpr uint8_t kPlainText = 0x07;  // light grey on black, what a mode set leaves

struct TextCell {
  uint8_t code = ' ';
  uint8_t attribute = kPlainText;
  bool operator==(const TextCell&) const = default;
};

struct TextScreen {
  std::array<TextCell, kTextColumns * kTextRows> cells{};

  void Clear();
  // Rows and columns count from 1, as the console's cursor does; cells off the screen
  // are left out.
  void Put(int row, int column, uint8_t code, uint8_t attribute);
  TextCell At(int row, int column) const;
  // Code page 437 text from (row, column), cut at the right edge.
  void Write(int row, int column, std::string_view cp437, uint8_t attribute);
  // `length` cells from (row, column) with `code`.
  void Fill(int row, int column, int length, uint8_t code, uint8_t attribute);
  void ScrollUp();  // every row up by one, the bottom one blank
  // The characters of `length` cells from (row, column), in code page 437.
  std::string Characters(int row, int column, int length) const;
};

// Draws rows [first, first + count) of the 640 x 480 frame showing the text screen with
// the 8 x 16 font, row `first` at `rows` and each next one `pitch` pixels further on
// (0xAARRGGBB), `colours` being what each of the 16 colour numbers shows; the bands above
// and below the text are black.
void RenderText(const TextScreen& screen, const uint32_t* colours, uint32_t* rows, int pitch,
                int first, int count);

}  // namespace platform
