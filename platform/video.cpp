/*
 * Stores pixels as bits spread over four planes and turns their values into visible colours. A
 * value selects an attribute register, which selects a DAC entry, so changing a register, an entry
 * or the page recolours the picture without touching the planes.
 */
#include "platform/video.h"

namespace platform {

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

}  // namespace platform
