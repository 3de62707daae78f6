// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/video.h"

#include <cstddef>

namespace platform {
namespace {

// A plane byte spread out so that its pixel k (bit 7 - k, leftmost first) is bit 4k: the
// four planes of eight pixels then combine into eight colour numbers with three shifts,
// instead of one bit at a time, as every frame shown goes through here.
constexpr std::array<uint32_t, 256> SpreadBits() {
  std::array<uint32_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    for (int k = 0; k < 8; ++k) {
      if (byte & (0x80 >> k)) table[byte] |= 1u << (4 * k);
    }
  }
  return table;
}
constexpr std::array<uint32_t, 256> kNibbles = SpreadBits();

}  // namespace

int Video::Pixel(int x, int y) const {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
  // Pixel (10, 2) lies in byte 2 * 80 + 1 = 161, at bit 5.
  const int offset = y * kBytesPerLine + x / 8;
  const int bit = 7 - x % 8;
  int value = 0;
  for (int p = 0; p < 4; ++p) value |= ((plane[p][offset] >> bit) & 1) << p;
  return value;
}

void Video::SetPixel(int x, int y, int colour) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  const int offset = y * kBytesPerLine + x / 8;
  const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
  for (int p = 0; p < 4; ++p) {
    if (colour & (1 << p)) {
      plane[p][offset] |= mask;
    } else {
      // Clearing matters as much as setting, or bits of the old colour would mix into the new one.
      plane[p][offset] &= static_cast<uint8_t>(~mask);
    }
  }
}

int Video::DacIndex(int value) const {
  const int a = attribute[value & 15];
  // With paging only the register's low 4 bits count: 0x14 on page 2 gives 32 + 4 = 36, without
  // paging 20.
  return colourPaging ? 16 * (page & 15) + (a & 15) : (a & 63);
}

uint32_t Video::Rgba(int value) const {
  const Rgb6& c = dac[DacIndex(value)];
  return 0xFF000000u | (uint32_t{Expand6(c.r)} << 16) | (uint32_t{Expand6(c.g)} << 8) |
         Expand6(c.b);
}

void Video::SetStandardAttributes() {
  static constexpr uint8_t kStandard[16] = {0,    1,    2,    3,    4,    5,    0x14, 7,
                                            0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  for (int i = 0; i < 16; ++i) attribute[i] = kStandard[i];
}

void Video::SetIdentityAttributes() {
  // Under paging the standard table would make values 4 and 6 share an entry; this one keeps all
  // 16 apart.
  for (int i = 0; i < 16; ++i) attribute[i] = static_cast<uint8_t>(i);
}

void Video::LoadDefaultDac() {
  // The first 64 entries are the EGA colours (bits B G R b g r, primary 42, secondary 21);
  // the rest is left black, since nothing here shows it before loading its own colours.
  dac.fill(Rgb6{});
  for (int i = 0; i < 64; ++i) {
    auto component = [i](int primary, int secondary) {
      return static_cast<uint8_t>(((i >> primary) & 1) * 42 + ((i >> secondary) & 1) * 21);
    };
    // Entry 20 (binary 010100) has primary red and secondary green, giving {42, 21, 0}; both bits
    // of a component together give 63, the full 6-bit range.
    dac[i] = Rgb6{component(2, 5), component(1, 4), component(0, 3)};
  }
}

std::array<uint32_t, 16> Video::Colours() const {
  std::array<uint32_t, 16> colours{};
  for (int v = 0; v < 16; ++v) colours[v] = Rgba(v);
  return colours;
}

void Video::RenderRows(uint32_t* rows, int pitch, int first, int count,
                       const std::array<uint32_t, 16>& colours) const {
  if (mode != kModeGraphics) {
    RenderText(text, colours.data(), rows, pitch, first, count);
    return;
  }
  const uint8_t* blue = plane[0].data();
  const uint8_t* green = plane[1].data();
  const uint8_t* red = plane[2].data();
  const uint8_t* intensity = plane[3].data();
  for (int y = first; y < first + count; ++y) {
    uint32_t* out = rows + static_cast<std::ptrdiff_t>(y - first) * pitch;
    for (int offset = y * kBytesPerLine; offset < (y + 1) * kBytesPerLine; ++offset, out += 8) {
      const uint32_t values = kNibbles[blue[offset]] | kNibbles[green[offset]] << 1 |
                              kNibbles[red[offset]] << 2 | kNibbles[intensity[offset]] << 3;
      for (int k = 0; k < 8; ++k) out[k] = colours[(values >> (4 * k)) & 15];
    }
  }
}

}  // namespace platform
