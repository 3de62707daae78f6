// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/devices/sprite_draw.h"

#include "game/devices/pictures.h"
#include "game/devices/sprites/sprite_set.h"
#include "game/game.h"
#include "platform/lamp_look.h"

namespace morvant {
namespace {

namespace sp = sprites;

constexpr int kLastDrawn = 48;
constexpr int kLeftReach = 4;    // a picture may start this many columns left of the view
constexpr int kRightReach = 84;  // ... or this many right of its first column

bool InView(int x, int scroll) {
  return scroll - kLeftReach <= x && x <= scroll + kRightReach;
}

// A byte of the working area, or nothing for a place outside its 200 lines of 120 bytes:
// a picture hanging over an edge is cut off there instead of spilling onto the next line.
uint8_t* WorkByte(Game& g, int plane, int line, int column) {
  if (line < 0 || line >= kSchematicLines || column < 0 || column >= kWorkBytesPerLine)
    return nullptr;
  return &g.p.video.plane[plane][kWorkOffset + line * kWorkBytesPerLine + column];
}

const uint8_t* PictureByte(const Game& g, int k, int line, int column) {
  if (line < 0 || line >= kSchematicLines || column < 0 || column >= kPictureBytesPerLine)
    return nullptr;
  return &g.dev.pictureBuffer[k][line * kPictureBytesPerLine + column];
}

void PutMasked(uint8_t* to, uint8_t from, uint8_t mask) {
  if (to) *to = static_cast<uint8_t>((*to & ~mask) | (from & mask));
}

uint8_t RowMask(const sp::StoredRow& row, int j) {
  if (j == 0) return row.firstMask;
  return j == row.byteCount - 1 ? row.lastMask : 0xFF;
}

// Pictures 1..48: the masks keep the schematic around the picture's shape; inside the
// shape every pixel takes the picture's colour, colour 0 included.
void Draw(Game& g, const sp::Picture& pic, int x, int y, int page) {
  const int column = x + pic.columnOffset - kPageBytes * page;
  const int top = y + pic.lineOffset;
  for (int k = 0; k < 4; ++k) {
    const auto& bytes = pic.planes[k];
    size_t next = 0;
    for (int i = 0; i < pic.rows && i < static_cast<int>(pic.rowTable.size()); ++i) {
      const sp::StoredRow& row = pic.rowTable[i];
      for (int j = 0; j < row.byteCount && next < bytes.size(); ++j, ++next) {
        PutMasked(WorkByte(g, FilePlane(k), top + i, column + row.firstByte + j), bytes[next],
                  RowMask(row, j));
      }
    }
  }
}

// Pictures 49..88: the footprint of picture n - 40, whole bytes, copied back from the
// loaded picture. Bytes the loaded picture does not hold are left as they are.
void Erase(Game& g, const sp::Picture& pic, int x, int y, int page, int base) {
  const int to = x + pic.columnOffset - kPageBytes * page;
  const int from = x + pic.columnOffset - kPageBytes * base;
  const int top = y + pic.lineOffset;
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < pic.rows && i < static_cast<int>(pic.rowTable.size()); ++i) {
      const sp::StoredRow& row = pic.rowTable[i];
      for (int j = 0; j < row.byteCount; ++j) {
        const int offset = row.firstByte + j;
        const uint8_t* source = PictureByte(g, k, top + i, from + offset);
        uint8_t* target = WorkByte(g, FilePlane(k), top + i, to + offset);
        if (source && target) *target = *source;
      }
    }
  }
}

// Pictures 89..99: opaque cells straight onto the visible screen, cut at its edges.
void DrawCell(Game& g, const sp::Picture& pic, int x, int y) {
  for (int k = 0; k < 4; ++k) {
    const auto& bytes = pic.planes[k];
    for (int r = 0; r < sp::kPanelRows; ++r) {
      const int line = y + r;
      if (line < 0 || line >= platform::kScreenHeight) continue;
      for (int c = 0; c < sp::kPanelBytesPerRow; ++c) {
        const size_t index = static_cast<size_t>(r) * sp::kPanelBytesPerRow + c;
        const int column = x + c;
        if (column < 0 || column >= platform::kBytesPerLine || index >= bytes.size()) continue;
        g.p.video.plane[FilePlane(k)][line * platform::kBytesPerLine + column] = bytes[index];
      }
    }
  }
}

}  // namespace

void DrawSprite(Game& g, int16_t n, int16_t x, int16_t y, int16_t page, int16_t scroll,
                int16_t base) {
  if (!sp::Exists(n) || !InView(x, scroll)) return;
  const sp::Picture& pic =
      sp::Get(n, platform::SignalShapes() ? sp::LampSet::kShapes : sp::LampSet::kPlain);
  if (n <= kLastDrawn) {
    Draw(g, pic, x, y, page);
  } else if (n < sp::kFirstPanel) {
    Erase(g, pic, x, y, page, base);
  } else {
    DrawCell(g, pic, x, y);
  }
}

}  // namespace morvant
