// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Walks the pixels of a line from (x1, y1) to (x2, y2) by Bresenham's method.
template <typename Plot>
void WalkLine(int x1, int y1, int x2, int y2, Plot plot) {
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    plot(x1, y1);
    if (x1 == x2 && y1 == y2) return;
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

// Hands out the dash pattern's bits one pixel at a time, bit 15 first.
class Dashes {
 public:
  explicit Dashes(uint16_t pattern, long start = 0)
      : pattern_(pattern), step_(static_cast<int>(start & 15)) {}
  bool Next() {
    const bool on = (pattern_ >> (15 - step_)) & 1;
    step_ = (step_ + 1) & 15;
    return on;
  }

 private:
  uint16_t pattern_;
  int step_;
};

int BytesPerPlaneRow(int width) {
  return (width + 7) / 8;
}

// Sets pixels left..right of row y (on the screen) to `colour` a byte of each plane at a
// time: a box as wide as the screen would otherwise be 640 pixel writes a row.
void FillSpan(Video& video, int y, int left, int right, int colour) {
  const int first = left / 8, last = right / 8;
  const auto firstMask = static_cast<uint8_t>(0xFF >> (left % 8));
  const auto lastMask = static_cast<uint8_t>(0xFF << (7 - right % 8));
  for (int p = 0; p < 4; ++p) {
    uint8_t* row = video.plane[p].data() + y * kBytesPerLine;
    const bool on = (colour >> p) & 1;
    auto put = [&](int i, uint8_t mask) {
      row[i] = on ? static_cast<uint8_t>(row[i] | mask) : static_cast<uint8_t>(row[i] & ~mask);
    };
    if (first == last) {
      put(first, firstMask & lastMask);
      continue;
    }
    put(first, firstMask);
    std::memset(row + first + 1, on ? 0xFF : 0x00, last - first - 1);
    put(last, lastMask);
  }
}

}  // namespace

void Graphics::Line(int x1, int y1, int x2, int y2, int colour, uint16_t pattern) {
  Dashes dashes(pattern);
  WalkLine(x1, y1, x2, y2, [&](int x, int y) {
    if (dashes.Next()) video_.SetPixel(x, y, colour);
  });
}

void Graphics::Box(int x1, int y1, int x2, int y2, int colour, uint16_t pattern) {
  // One path around the outline, so the pattern runs on round the corners and no corner
  // is drawn twice (which would matter for nothing but keeps the dashes even).
  Dashes dashes(pattern);
  auto plot = [&](int x, int y) {
    if (dashes.Next()) video_.SetPixel(x, y, colour);
  };
  const int sx = x1 <= x2 ? 1 : -1, sy = y1 <= y2 ? 1 : -1;
  for (int x = x1; x != x2; x += sx) plot(x, y1);
  for (int y = y1; y != y2; y += sy) plot(x2, y);
  if (x1 == x2 || y1 == y2) {  // a degenerate box is a line, drawn once
    plot(x2, y2);
    return;
  }
  for (int x = x2; x != x1; x -= sx) plot(x, y2);
  for (int y = y2; y != y1; y -= sy) plot(x1, y);
}

void Graphics::FilledBox(int x1, int y1, int x2, int y2, int colour, uint16_t pattern) {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), kScreenWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
  if (pattern == 0xFFFF) {
    for (int y = top; y <= bottom && left <= right; ++y) FillSpan(video_, y, left, right, colour);
    return;
  }
  for (int y = top; y <= bottom; ++y) {
    // Every row starts the pattern afresh at the box's own left edge.
    Dashes dashes(pattern, static_cast<long>(left) - std::min(x1, x2));
    for (int x = left; x <= right; ++x) {
      if (dashes.Next()) video_.SetPixel(x, y, colour);
    }
  }
}

void Graphics::Circle(int cx, int cy, int radius, int colour) {
  if (radius < 0) return;
  int x = radius, y = 0, error = 1 - radius;
  while (x >= y) {
    const int points[8][2] = {{x, y},   {y, x},   {-y, x}, {-x, y},
                              {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
    for (const auto& p : points) video_.SetPixel(cx + p[0], cy + p[1], colour);
    ++y;
    if (error < 0) {
      error += 2 * y + 1;
    } else {
      --x;
      error += 2 * (y - x) + 1;
    }
  }
}

void Graphics::FloodFill(int x, int y, int colour, int border) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  border &= 15;
  // Marks visited pixels, so a fill colour that already stands inside the region (or
  // equals nothing in particular) can never make the fill run forever. One bit each: the
  // game fills many small dots, and a byte each would be 300 KB to clear for every one.
  std::vector<uint64_t> seen(kScreenWidth * kScreenHeight / 64);
  auto isSeen = [&](int px, int py) {
    const int i = py * kScreenWidth + px;
    return (seen[i / 64] >> (i % 64)) & 1;
  };
  auto open = [&](int px, int py) { return !isSeen(px, py) && video_.Pixel(px, py) != border; };
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    if (!open(sx, sy)) continue;
    int left = sx, right = sx;
    while (left > 0 && open(left - 1, sy)) --left;
    while (right < kScreenWidth - 1 && open(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) {
      const int i = sy * kScreenWidth + px;
      seen[i / 64] |= uint64_t{1} << (i % 64);
      video_.SetPixel(px, sy, colour);
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      for (int px = left; px <= right; ++px) {
        if (open(px, ny) && (px == left || !open(px - 1, ny))) stack.push_back({px, ny});
      }
    }
  }
}

int Graphics::SaveRectWords(int width, int height) {
  if (width <= 0 || height <= 0) return 2;
  const int bytes = height * 4 * BytesPerPlaneRow(width);
  return 2 + (bytes + 1) / 2;
}

std::vector<int16_t> Graphics::SaveRect(int x1, int y1, int x2, int y2) const {
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  const int width = std::abs(x2 - x1) + 1, height = std::abs(y2 - y1) + 1;
  const int rowBytes = BytesPerPlaneRow(width);
  std::vector<uint8_t> bytes(static_cast<size_t>(height) * 4 * rowBytes, 0);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const int value = video_.Pixel(left + c, top + r);
      for (int p = 0; p < 4; ++p) {
        if (value & (1 << p)) bytes[(r * 4 + p) * rowBytes + c / 8] |= 0x80 >> (c % 8);
      }
    }
  }
  std::vector<int16_t> words(SaveRectWords(width, height), 0);
  words[0] = static_cast<int16_t>(width);
  words[1] = static_cast<int16_t>(height);
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto& w = reinterpret_cast<uint16_t&>(words[2 + i / 2]);
    w |= static_cast<uint16_t>(bytes[i] << (8 * (i % 2)));
  }
  return words;
}

void Graphics::PutRect(int x, int y, const int16_t* words, int wordCount, PutMode mode) {
  if (words == nullptr || wordCount < 2 || words[0] <= 0 || words[1] <= 0) return;
  const int width = words[0], height = words[1];
  const int rowBytes = BytesPerPlaneRow(width);
  const long available = 2L * (wordCount - 2);
  auto byteAt = [&](long i) {
    return static_cast<uint8_t>(static_cast<uint16_t>(words[2 + i / 2]) >> (8 * (i % 2)));
  };
  // Only whole rows are put: a row whose four plane rows are not all there is left out.
  const int rows = static_cast<int>(std::min<long>(height, available / (4L * rowBytes)));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < width; ++c) {
      int value = 0;
      for (int p = 0; p < 4; ++p) {
        const long i = (4L * r + p) * rowBytes + c / 8;
        value |= ((byteAt(i) >> (7 - c % 8)) & 1) << p;
      }
      const int px = x + c, py = y + r;
      switch (mode) {
        case PutMode::Overwrite:
          video_.SetPixel(px, py, value);
          break;
        case PutMode::Inverted:
          video_.SetPixel(px, py, ~value & 15);
          break;
        case PutMode::Xor:
          video_.SetPixel(px, py, video_.Pixel(px, py) ^ value);
          break;
      }
    }
  }
}

void Graphics::DrawChar(int row, int column, uint8_t code, int fg, int bg) {
  if (row < 1 || row > kScreenHeight / 16 || column < 1 || column > kBytesPerLine) return;
  const uint8_t* glyph = Glyph8x16(code);
  int offset = 16 * (row - 1) * kBytesPerLine + (column - 1);
  for (int r = 0; r < 16; ++r, offset += kBytesPerLine) {
    const uint8_t bits = glyph[r];
    for (int p = 0; p < 4; ++p) {
      const uint8_t ink = (fg >> p) & 1 ? bits : 0;
      const uint8_t paper = (bg >> p) & 1 ? static_cast<uint8_t>(~bits) : 0;
      video_.plane[p][offset] = ink | paper;
    }
  }
}

}  // namespace platform
