// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assets/run_length.h"

namespace assets {

// Codes a plane in one pass, run by run; longer runs than 255 are split, so 300 zeros become D9 FF
// 00 D9 2D 00.
std::vector<uint8_t> EncodePlane(const std::vector<uint8_t>& plane) {
  std::vector<uint8_t> out;
  size_t i = 0;
  while (i < plane.size()) {
    const uint8_t v = plane[i];
    size_t n = 1;
    while (i + n < plane.size() && plane[i + n] == v && n < 255) ++n;
    if (n >= 4 || v == kRunMark) {
      out.insert(out.end(), {kRunMark, static_cast<uint8_t>(n), v});
    } else {
      out.insert(out.end(), n, v);
    }
    i += n;
  }
  // Run counts start at 1, so a 0 here cannot be mistaken for one.
  out.insert(out.end(), {kRunMark, 0});
  return out;
}

}  // namespace assets
