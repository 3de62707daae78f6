// SPDX-License-Identifier: GPL-3.0-or-later
// The title picture MORVANT.HDR: four run-length-coded bit planes shown in three bands
// of the graphics screen on a colour-1 background.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/video.h"

namespace platform {
class Platform;
}

namespace morvant {

constexpr size_t kTitleFileLimit = 26000;   // bytes of MORVANT.HDR that are looked at
constexpr size_t kTitlePlaneBytes = 26400;  // 330 rows of 80 bytes
constexpr uint8_t kTitleRunMark = 0xD9;

using TitlePlane = std::array<uint8_t, kTitlePlaneBytes>;
using TitlePlanes = std::array<TitlePlane, 4>;  // the bits of value 8, 4, 2, 1, in this order

// Decodes one plane from `code` starting at `pos` into `plane`, and gives the position
// after its end marker. Output past the plane's end is dropped (the code is still read up
// to the marker, so the next plane starts where it should); code that ends before its
// marker ends the plane there. Bytes the plane does not reach keep what they held.
size_t DecodeTitlePlane(std::span<const uint8_t> code, size_t pos, TitlePlane& plane);

// Decodes the four planes one after the other from at most the first 26,000 bytes.
void DecodeTitle(std::span<const uint8_t> file, TitlePlanes& planes);

// The title's 32 colours: page 0 the picture's, page 1 all black.
extern const std::array<platform::Rgb6, 32> kTitleColours;

// Draws the title behind a black colour page and then shows it at once; keeps it on the
// screen a moment (or until a key). Expects the graphics mode. False when MORVANT.HDR
// cannot be opened or read.
bool ShowTitle(platform::Platform& p);

}  // namespace morvant
