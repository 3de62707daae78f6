// SPDX-License-Identifier: GPL-3.0-or-later
// The schematic pictures and the screen frame: loading them from their files, the
// six-page working area off screen, and copying the part in view onto the screen.
#pragma once
#include <cstdint>

namespace morvant {

struct Game;

// Video memory places, per plane.
constexpr int kFrameOffset = 0x9600;  // the frame picture after loading, 248 lines
constexpr int kFrameLines = 248;
constexpr int kWorkOffset = 0xA000;  // the working area: 200 lines of 120 bytes
constexpr int kWorkBytesPerLine = 120;
constexpr int kWorkSlots = 6;  // slots of one 20-column page each
constexpr int kSchematicLines = 200;
constexpr int kPageBytes = 20;             // one page is 20 columns of 8 pixels
constexpr int kPictureBytesPerLine = 240;  // a loaded picture holds 12 pages
constexpr int kPicturePages = 12;
constexpr int kWindowTopLine = 168;  // schematic window, screen lines 168..367
constexpr int kWindowBytes = 80;

// Display plane of the k-th plane in the files' order (intensity, red, green, blue).
constexpr int FilePlane(int k) {
  return 3 - k;
}

// What PictureOp does; anything else, and arguments out of range, do nothing.
enum PictureRequest : int16_t {
  kLoadFrame = 0,    // the frame from MORVANT.DAT, off screen
  kLoadPicture = 1,  // picture `a` (1..3) into the picture buffers
  kCopyPage = 2,     // page `a` of the loaded picture into working slot `b`
  kShowWindow = 3,   // the window from working-area column `a`
  kCopySlot = 4,     // working slot `a` to slot `b`
  kShowFrame = 5,    // the frame on the screen
};

void PictureOp(Game& g, int16_t op, int16_t a, int16_t b);

}  // namespace morvant
