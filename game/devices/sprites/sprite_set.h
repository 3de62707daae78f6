// SPDX-License-Identifier: GPL-3.0-or-later
// The game's 99 small pictures: vehicles, switch points, signal lamps, the other train's
// car and the side views of the consist panel, with the placement the drawing routines
// need and the masked byte rows in which they are drawn into the planar display.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "game/devices/sprites/sprite_texts.h"

namespace morvant::sprites {

constexpr int kPictureCount = 99;
constexpr int kLampCount = 3;  // 1 clear, 2 caution, 3 stop
constexpr int kFirstErase = 49;  // 49..88 erase pictures 9..48 with their shapes
constexpr int kLastErase = 88;
constexpr int kFirstPanel = 89;  // 89..99: opaque consist-panel cells
constexpr int kPanelWidth = 64;
constexpr int kPanelRows = 26;
constexpr int kPanelBytesPerRow = kPanelWidth / 8;
constexpr int kTransparent = -1;

// Plane order of the stored bytes: intensity, red, green, blue (colour bits 8, 4, 2, 1).
enum Plane { kIntensity = 0, kRed = 1, kGreen = 2, kBlue = 3 };

// One row as drawn: `byteCount` bytes from byte `firstByte` of the picture's left edge;
// the first and the last byte are written through their masks (bit 7 = leftmost pixel,
// 1 = a pixel of the picture), the bytes between them whole. A one-byte row uses
// `firstMask` only. A row with nothing to draw keeps one byte with an empty mask.
struct StoredRow {
  int16_t firstByte = 0;
  int16_t byteCount = 1;
  uint8_t firstMask = 0;
  uint8_t lastMask = 0;
};

struct Picture {
  int number = 0;
  int rows = 0;
  int columnOffset = 0;        // in 8-pixel columns, from the origin to the picture's left edge
  int lineOffset = 0;          // in lines, from the origin to the picture's top row
  int width = 0;               // in pixels
  bool opaque = false;         // consist-panel cells: every pixel drawn, no row table
  std::vector<int8_t> colour;  // rows x width, kTransparent outside the picture
  std::vector<StoredRow> rowTable;             // pictures 1..48
  std::array<std::vector<uint8_t>, 4> planes;  // all rows' bytes, per plane

  int Pixel(int x, int y) const;  // colour 0..15 or kTransparent; outside: kTransparent
  int BytesPerRow() const { return (width + 7) / 8; }
};

// How the signal lamps (pictures 1..3) tell their aspects apart: by shape as well as by
// colour (lamps.txt, the default), or by colour alone (plain_lamps.txt), as the player
// chooses. Every other picture is the same in both.
enum class LampSet { kShapes, kPlain };

// Whether `n` names a picture (1..99; 49..88 are the erase pictures).
bool Exists(int n);
// The picture whose shape number `n` uses: n - 40 for the erase pictures, else n.
int ShapeOf(int n);
// Picture `n` (the shape of n - 40 for 49..88), its lamps from `lamps`. Out of range:
// std::out_of_range.
const Picture& Get(int n, LampSet lamps = LampSet::kShapes);
// The compact form of one picture: for 1..48 a header of four little-endian int16
// (6 * rows, rows, column offset, line offset), the 6-byte row entries and the plane
// bytes; for 89..99 the four planes of 26 rows of 8 bytes.
std::vector<uint8_t> StoredForm(int n);

// Reads a sprite set from its text files: element n is picture n (0 and 49..88 empty).
// A faulty text throws std::runtime_error naming the file and line; the compiled-in set
// is read this way on first use. Texts named `plain_*` are left out: they hold the plain
// lamps, which ReadPlainLamps reads (element n is lamp n, 1..3).
std::vector<Picture> ReadSpriteSet(const std::vector<SpriteText>& texts);
std::vector<Picture> ReadPlainLamps(const std::vector<SpriteText>& texts);

}  // namespace morvant::sprites
