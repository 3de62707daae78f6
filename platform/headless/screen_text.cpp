// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/screen_text.h"

#include <vector>

namespace platform::headless {

namespace {

constexpr int kFirstCode = 32, kCodes = 64;

// The cell's rows as bit masks of the pixels that have the colour of its top left pixel,
// or nothing when it holds more than two colours (or lies off the screen).
bool CellMasks(const Video& video, int x, int y, int rows, std::vector<uint8_t>& masks) {
  if (x < 0 || x + 8 > kScreenWidth || y < 0 || y + rows > kScreenHeight) return false;
  const int first = video.Pixel(x, y);
  int second = -1;
  masks.assign(rows, 0);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 8; ++c) {
      const int v = video.Pixel(x + c, y + r);
      if (v == first) {
        masks[r] |= 0x80 >> c;
      } else if (second < 0 || v == second) {
        second = v;
      } else {
        return false;
      }
    }
  }
  return true;
}

char MatchCell(const std::vector<uint8_t>& masks, const uint8_t* font, bool doubleHeight) {
  const int height = font[0];
  const int scale = doubleHeight ? 2 : 1;
  for (int code = 0; code < kCodes; ++code) {
    const uint8_t* glyph = font + 1 + code * height;
    bool asDrawn = true, inverse = true;
    for (int r = 0; r < height * scale && (asDrawn || inverse); ++r) {
      const uint8_t g = glyph[r / scale];
      asDrawn = asDrawn && masks[r] == g;
      inverse = inverse && masks[r] == static_cast<uint8_t>(~g);
    }
    if (asDrawn || inverse) return static_cast<char>(kFirstCode + code);
  }
  return '?';
}

bool IsLetter(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The game's font draws the digit 0 and the letter O alike. A cell showing that shape
// reads as O when the nearest legible character beside it (left first, then right) is a
// letter, and as 0 otherwise, so "HELLO" and "06:00" both read as written.
void ResolveZeroOrO(std::string& text) {
  const std::string cells = text;
  auto nearest = [&](size_t i, int step) -> char {
    for (long j = static_cast<long>(i) + step; j >= 0 && j < static_cast<long>(cells.size());
         j += step) {
      if (cells[j] != '0') return cells[j];
    }
    return ' ';
  };
  for (size_t i = 0; i < cells.size(); ++i) {
    if (cells[i] != '0') continue;
    char beside = nearest(i, -1);
    if (!IsLetter(beside) && !IsDigit(beside)) beside = nearest(i, +1);
    text[i] = IsLetter(beside) ? 'O' : '0';
  }
}

}  // namespace

std::string ReadText(const Video& video, const uint8_t* font, int column, int row, int length,
                     bool doubleHeight) {
  const int rows = font[0] * (doubleHeight ? 2 : 1);
  std::string text;
  std::vector<uint8_t> masks;
  for (int i = 0; i < length; ++i) {
    const int x = 8 * (column - 1 + i);
    text += CellMasks(video, x, row, rows, masks) ? MatchCell(masks, font, doubleHeight) : '?';
  }
  ResolveZeroOrO(text);
  return text;
}

}  // namespace platform::headless
