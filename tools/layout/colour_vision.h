// SPDX-License-Identifier: GPL-3.0-or-later
// The game's colours as players see them who cannot rely on hue: lightness alone (a
// greyscale picture), and as a deuteranope and a protanope see them. The signal lamps'
// test and preview sheet judge the lamps by these.
#pragma once
#include <array>
#include <cstdint>

namespace morvant::layout {

enum class Vision { kColour, kGreyscale, kDeuteranopia, kProtanopia };
inline constexpr std::array<Vision, 4> kVisions = {Vision::kColour, Vision::kGreyscale,
                                                  Vision::kDeuteranopia, Vision::kProtanopia};

// Palette colour `c` (0..15) as seen, in 8-bit sRGB.
std::array<uint8_t, 3> SeenAs(int c, Vision v);
// The CIE lightness L* (0 black .. 100 white) of palette colour `c` as seen.
double LightnessSeen(int c, Vision v);

}  // namespace morvant::layout
