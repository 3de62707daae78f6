// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/selection_cursor.h"

#include <algorithm>
#include <vector>

#include "game/devices/colours.h"
#include "game/devices/pointer.h"
#include "game/game.h"
#include "platform/pacing.h"

namespace morvant {
namespace {

// Where the cursor image sits relative to (cursorX, cursorY).
constexpr int kImageLeft = 5, kImageTop = 7;
constexpr int kBlack = 0, kWhite = 15;

// The cursor's shape in the track file's image (width, height, then per row its four
// plane rows): a pixel set in any plane belongs to the cursor. Rows the image does not
// hold in full are left out, as putting the image would leave them out.
struct CursorShape {
  int width = 0, rows = 0;
  std::vector<bool> set;  // rows x width
};

CursorShape ShapeOf(const std::array<int16_t, kCursorWords>& image) {
  CursorShape shape;
  if (image[0] <= 0 || image[1] <= 0) return shape;
  const int width = image[0], rowBytes = (width + 7) / 8;
  const long available = 2L * (kCursorWords - 2);
  shape.width = width;
  shape.rows = static_cast<int>(std::min<long>(image[1], available / (4L * rowBytes)));
  shape.set.assign(static_cast<size_t>(shape.rows) * width, false);
  auto byteAt = [&](long i) {
    return static_cast<uint8_t>(static_cast<uint16_t>(image[2 + i / 2]) >> (8 * (i % 2)));
  };
  for (int r = 0; r < shape.rows; ++r)
    for (int c = 0; c < width; ++c)
      for (int p = 0; p < 4; ++p)
        if ((byteAt((4L * r + p) * rowBytes + c / 8) >> (7 - c % 8)) & 1)
          shape.set[static_cast<size_t>(r) * width + c] = true;
  return shape;
}

// Black over the light colours, white over the dark ones: the cursor stands out on the
// ground, the track and every car without taking colours of its own.
int Contrast(int colour) {
  const uint8_t* rgb = kGameColours[colour & 15];
  return 30 * rgb[0] + 59 * rgb[1] + 11 * rgb[2] >= 3200 ? kBlack : kWhite;
}

void Light(platform::Video& video, const CursorShape& shape, int x, int y) {
  for (int r = 0; r < shape.rows; ++r)
    for (int c = 0; c < shape.width; ++c)
      if (shape.set[static_cast<size_t>(r) * shape.width + c])
        video.SetPixel(x + c, y + r, Contrast(video.Pixel(x + c, y + r)));
}

}  // namespace

double BlinkPhaseSeconds(int d) {
  return platform::kBlinkBaseSeconds + double(d) * d * platform::kBlinkSecondsPerDelaySquared;
}

void BlinkCursor(Game& g) {
  const CursorShape shape = ShapeOf(g.s.cursorImage);
  const int x = g.ops.cursorX - kImageLeft, y = g.ops.cursorY - kImageTop;
  const double phase = BlinkPhaseSeconds(g.s.speedDelay);
  platform::Graphics& screen = g.p.graphics;
  HidePointer(g);
  const std::vector<int16_t> under =
      shape.rows > 0 ? screen.SaveRect(x, y, x + shape.width - 1, y + shape.rows - 1)
                     : std::vector<int16_t>{};
  Light(g.p.video, shape, x, y);
  ShowPointer(g);
  const bool input = g.p.WaitForInput(phase);
  HidePointer(g);
  screen.PutRect(x, y, under, platform::PutMode::Overwrite);
  ShowPointer(g);
  if (!input) g.p.WaitForInput(phase);
}

}  // namespace morvant
