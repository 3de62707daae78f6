#include "platform/text_screen.h"

#include <algorithm>

#include "platform/graphics.h"
#include "platform/video.h"

namespace platform {
namespace {

static_assert(2 * kTextTop + kTextRows * kCellHeight == kScreenHeight);

bool OnScreen(int row, int column) {
  return row >= 1 && row <= kTextRows && column >= 1 && column <= kTextColumns;
}

int Index(int row, int column) {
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
  for (int i = 0; i < length; ++i) text += static_cast<char>(At(row, column + i).code);
  return text;
}

void RenderText(const TextScreen& screen, const uint32_t* colours, uint32_t* pixels) {
  constexpr uint32_t kBlack = 0xFF000000u;
  std::fill(pixels, pixels + kScreenWidth * kTextTop, kBlack);
  const int bottom = kTextTop + kTextRows * kCellHeight;
  std::fill(pixels + kScreenWidth * bottom, pixels + kScreenWidth * kScreenHeight, kBlack);
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell cell = screen.cells[row * kTextColumns + column];
      const uint32_t ink = colours[cell.attribute & 15];
      const uint32_t paper = colours[(cell.attribute >> 4) & 7];
      const uint8_t* glyph = Glyph8x16(cell.code);
      uint32_t* out = pixels + (kTextTop + row * kCellHeight) * kScreenWidth + column * 8;
      for (int line = 0; line < kCellHeight; ++line, out += kScreenWidth) {
        for (int k = 0; k < 8; ++k) out[k] = (glyph[line] & (0x80 >> k)) ? ink : paper;
      }
    }
  }
}

}  // namespace platform
