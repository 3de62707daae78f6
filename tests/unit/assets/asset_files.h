// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the built data files back, written apart from the tools that make them so that
// a fault in the tools' own coding cannot hide itself.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace asset_test {

inline std::vector<uint8_t> ReadDist(const std::string& name) {
  std::ifstream in(std::string(MORVANT_DIST) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct DecodedPlane {
  std::vector<uint8_t> bytes;
  size_t end = 0;  // offset just past the plane's end marker
};

// Decodes one run-length coded plane from `at`, writing at most `room` bytes; nothing
// when the data ends before the end marker or the plane overflows its room.
inline std::optional<DecodedPlane> DecodePlane(const std::vector<uint8_t>& data, size_t at,
                                               size_t room) {
  DecodedPlane out;
  while (at < data.size()) {
    const uint8_t b = data[at++];
    if (b != 0xD9) {
      out.bytes.push_back(b);
    } else {
      if (at >= data.size()) return std::nullopt;
      const uint8_t n = data[at++];
      if (n == 0) {
        out.end = at;
        return out;
      }
      if (at >= data.size()) return std::nullopt;
      out.bytes.insert(out.bytes.end(), n, data[at++]);
    }
    if (out.bytes.size() > room) return std::nullopt;
  }
  return std::nullopt;
}

// Colour of pixel x of a row given four planes (intensity, red, green, blue).
inline int PlanePixel(const std::vector<std::vector<uint8_t>>& planes, int bytesPerRow, int x,
                      int y) {
  int v = 0;
  for (int p = 0; p < 4; ++p)
    if (planes[p][y * bytesPerRow + x / 8] & (0x80 >> (x % 8))) v |= 8 >> p;
  return v;
}

}  // namespace asset_test
