// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/devices/progress_dot.h"

namespace morvant {

namespace {
// Draws one filled dot and advances the shared progressX, so repeated calls form a row.
constexpr int kDotRadius = 2;
constexpr int kDotOutline = 0;
constexpr int kDotInside = 3;
constexpr int kDotSpacing = 10;
}  // namespace

void DrawProgressDot(Game& g) {
  const int x = g.s.progressX, y = g.s.progressY;
  g.p.graphics.Circle(x, y, kDotRadius, kDotOutline);
  // The fill spreads until it meets the outline colour, so the circle comes first.
  g.p.graphics.FloodFill(x, y, kDotInside, kDotOutline);
  g.s.progressX = static_cast<int16_t>(x + kDotSpacing);
}

}  // namespace morvant
