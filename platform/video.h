// SPDX-License-Identifier: GPL-3.0-or-later
// Display memory and colour: four bit planes, the attribute registers, the DAC and the
// colour paging that the game's fades rely on.
#pragma once
#include <array>
#include <cstdint>

#include "platform/text_screen.h"

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kBytesPerLine = 80;
constexpr int kPlaneSize = 0x10000;
constexpr int kVisibleBytes = kBytesPerLine * kScreenHeight;  // 0x9600

constexpr int kModeGraphics = 0x12;
constexpr int kModeText = 3;

struct Rgb6 {
  uint8_t r = 0, g = 0, b = 0;  // 0..63 each
  bool operator==(const Rgb6&) const = default;
};

// Plane p holds bit p of a pixel's colour number: 0 blue, 1 green, 2 red, 3 intensity.
// Within a byte, bit 7 is the leftmost of its 8 pixels.
struct Video {
  std::array<std::array<uint8_t, kPlaneSize>, 4> plane{};
  std::array<uint8_t, 16> attribute{};
  std::array<Rgb6, 256> dac{};
  bool colourPaging = false;  // 16 pages of 16 DAC entries
  int page = 0;               // selected colour page, 0..15
  int mode = kModeText;
  TextScreen text;  // what mode 3 shows

  int Pixel(int x, int y) const;            // colour number 0..15 at a visible pixel
  void SetPixel(int x, int y, int colour);  // ignores pixels off the screen
  int DacIndex(int value) const;            // which DAC entry shows pixel value `value`
  uint32_t Rgba(int value) const;           // 0xAARRGGBB as the player sees `value`
  void SetStandardAttributes();             // the mapping mode 0x12 sets (6 shows entry 20)
  void SetIdentityAttributes();             // colour c shows DAC entry c (of the page)
  void LoadDefaultDac();                    // the DAC as a mode set leaves it

  // The 16 colour numbers as the player sees them now: Rgba of each.
  std::array<uint32_t, 16> Colours() const;
  // Rows [first, first + count) of the screen in `colours`, row `first` at `rows` and each
  // next one `pitch` pixels further on: the planes in graphics mode, the text screen in
  // any other.
  void RenderRows(uint32_t* rows, int pitch, int first, int count,
                  const std::array<uint32_t, 16>& colours) const;
};

// 6-bit DAC component to 8 bits, rounded: (c * 255 + 31) / 63.
constexpr uint8_t Expand6(uint8_t c) {
  return static_cast<uint8_t>((c * 255 + 31) / 63);
}

}  // namespace platform
