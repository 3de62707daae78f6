// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_screen.h"

#include <algorithm>
#include <cstddef>

#include "platform/graphics.h"
#include "platform/video.h"

namespace platform {
namespace {

// Holds the text cells and turns them into pixels. Write and Fill store through Put, and
// Characters reads through At, so the bounds check in those two covers them all; ScrollUp and
// RenderText index the array directly. RenderText works from the cells alone, so a band of rows
// can be drawn without the rows above it. The assertion keeps the upper and lower margins equal: 2
// * 40 + 25 * 16 = 480.
static_assert(2 * kTextTop + kTextRows * kCellHeight == kScreenHeight);

bool OnScreen(int row, int column) {
  return row >= 1 && row <= kTextRows && column >= 1 && column <= kTextColumns;
}

int Index(int row, int column) {
  // Valid only after OnScreen has passed; row 2, column 1 gives 80.
  return (row - 1) * kTextColumns + (column - 1);
}

}  // namespace

void TextScreen::Clear() {
  cells.fill(TextCell{});
}

void TextScreen::Put(int row, int column, uint8_t code, uint8_t attribute) {
  if (OnScreen(row, column)) cells[Index(row, column)] = TextCell{code, attribute};
}

TextCell TextScreen::At(int row, int column) const {
  return OnScreen(row, column) ? cells[Index(row, column)] : TextCell{};
}

void TextScreen::Write(int row, int column, std::string_view cp437, uint8_t attribute) {
  // Characters past column 80 are dropped by Put and do not wrap to the next row.
  for (char c : cp437) Put(row, column++, static_cast<uint8_t>(c), attribute);
}

void TextScreen::Fill(int row, int column, int length, uint8_t code, uint8_t attribute) {
  for (int i = 0; i < length; ++i) Put(row, column + i, code, attribute);
}

void TextScreen::ScrollUp() {
  std::copy(cells.begin() + kTextColumns, cells.end(), cells.begin());
  std::fill(cells.end() - kTextColumns, cells.end(), TextCell{});
}

std::string TextScreen::Characters(int row, int column, int length) const {
  std::string text;
  // Cells off the screen read as blanks, so the result keeps the requested length.
  for (int i = 0; i < length; ++i) text += static_cast<char>(At(row, column + i).code);
  return text;
}

void RenderText(const TextScreen& screen, const uint32_t* colours, uint32_t* rows, int pitch,
                int first, int count) {
  constexpr uint32_t kBlack = 0xFF000000u;
  for (int y = first; y < first + count; ++y) {
    uint32_t* out = rows + static_cast<std::ptrdiff_t>(y - first) * pitch;
    const int text = y - kTextTop;
    if (text < 0 || text >= kTextRows * kCellHeight) {
      std::fill(out, out + kScreenWidth, kBlack);
      continue;
    }
    const int line = text % kCellHeight;
    const TextCell* cell = &screen.cells[static_cast<size_t>(text / kCellHeight) * kTextColumns];
    for (int column = 0; column < kTextColumns; ++column, ++cell, out += 8) {
      const uint32_t ink = colours[cell->attribute & 15];
      // The mask drops bit 7, so the background is one of the first eight colours.
      const uint32_t paper = colours[(cell->attribute >> 4) & 7];
      const uint8_t bits = Glyph8x16(cell->code)[line];
      for (int k = 0; k < 8; ++k) out[k] = (bits & (0x80 >> k)) ? ink : paper;
    }
  }
}

}  // namespace platform
