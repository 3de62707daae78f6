// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/layout/colour_vision.h"

#include <algorithm>
#include <cmath>

#include "game/devices/colours.h"

namespace morvant::layout {
namespace {

using Linear = std::array<double, 3>;
using Matrix = std::array<Linear, 3>;

// Machado, Oliveira and Fernandes, "A Physiologically-based Model for Simulation of
// Color Vision Deficiency", IEEE TVCG 15(6), 2009: the matrices for severity 1.0
// (complete dichromacy), applied to linear RGB.
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.109216},
                                 {-0.003882, -0.048116, 1.051998}}};

double ToLinear(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double ToEncoded(double linear) {
  linear = std::clamp(linear, 0.0, 1.0);
  return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// The palette's 6-bit components as the previews show them in 8 bits.
Linear PaletteLinear(int c) {
  Linear out{};
  for (int k = 0; k < 3; ++k) out[k] = ToLinear(((kGameColours[c & 15][k] * 255 + 31) / 63) / 255.0);
  return out;
}

Linear Apply(const Matrix& m, const Linear& v) {
  Linear out{};
  for (int r = 0; r < 3; ++r)
    out[r] = std::clamp(m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2], 0.0, 1.0);
  return out;
}

// Relative luminance of linear sRGB (ITU-R BT.709 primaries).
double Luminance(const Linear& v) {
  return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2];
}

Linear SeenLinear(int c, Vision v) {
  const Linear rgb = PaletteLinear(c);
  switch (v) {
    case Vision::kGreyscale: {
      const double y = Luminance(rgb);
      return {y, y, y};
    }
    case Vision::kDeuteranopia: return Apply(kDeuteranopia, rgb);
    case Vision::kProtanopia: return Apply(kProtanopia, rgb);
    case Vision::kColour: break;
  }
  return rgb;
}

}  // namespace

std::array<uint8_t, 3> SeenAs(int c, Vision v) {
  const Linear seen = SeenLinear(c, v);
  std::array<uint8_t, 3> out{};
  for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(std::lround(ToEncoded(seen[k]) * 255));
  return out;
}

double LightnessSeen(int c, Vision v) {
  const double y = Luminance(SeenLinear(c, v));
  constexpr double kEpsilon = 216.0 / 24389, kKappa = 24389.0 / 27;
  return y > kEpsilon ? 116 * std::cbrt(y) - 16 : kKappa * y;
}

}  // namespace morvant::layout
