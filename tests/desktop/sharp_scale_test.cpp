// SPDX-License-Identifier: GPL-3.0-or-later
// Sharp scaling in one pass against the two steps it stands for (repeat to a whole
// multiple, then smooth linearly down), and a frame's changed rows scaled alone against
// the whole picture scaled again; no display needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/window/sharp_scale.h"

namespace {

using platform::window::SharpScale;
using Picture = std::vector<uint32_t>;

Picture Noise(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Picture p(static_cast<size_t>(width) * height);
  for (auto& c : p) c = 0xFF000000u | (random() & 0xFFFFFFu);
  return p;
}

// The two steps as written out: the picture repeated `multiple` times, then each output
// pixel linear between the repeated pixels around its centre.
double Reference(const Picture& p, int width, int height, int multiple, int outW, int outH,
                 int ox, int oy, int shift) {
  auto axis = [multiple](int o, int size, int outSize, int& a, int& b, double& f) {
    const int repeated = size * multiple;
    const double u = std::max(0.0, (o + 0.5) * repeated / outSize - 0.5);
    const int i0 = static_cast<int>(std::floor(u));
    f = u - i0;
    a = i0 / multiple;
    b = std::min(i0 + 1, repeated - 1) / multiple;
  };
  int xa, xb, ya, yb;
  double fx, fy;
  axis(ox, width, outW, xa, xb, fx);
  axis(oy, height, outH, ya, yb, fy);
  auto at = [&](int x, int y) { return static_cast<double>(p[y * width + x] >> shift & 0xFF); };
  return (1 - fy) * ((1 - fx) * at(xa, ya) + fx * at(xb, ya)) +
         fy * ((1 - fx) * at(xa, yb) + fx * at(xb, yb));
}

Picture ScaleAll(SharpScale& s, const Picture& p, int width, int outW, int outH) {
  Picture out(static_cast<size_t>(outW) * outH);
  s.Scale(p.data(), width, 0, outH, out.data(), outW);
  return out;
}

struct Size {
  int width, height, multiple, outW, outH;
};

TEST(SharpScale, IsTheRepeatedPictureSmoothedDownAndExactAtWholeMultiples) {
  const Size sizes[] = {
      {16, 12, 2, 25, 19},   // 1.5625 times, as 1000 x 750 is of 640 x 480
      {16, 12, 2, 31, 24},   // 1279 x 1000's 1.998 times: nearly whole
      {16, 12, 3, 40, 30},   // 2.5 times
      {16, 12, 2, 32, 24},   // whole: must come out exact
      {7, 5, 4, 22, 16},     // sides in no simple ratio
  };
  for (const Size& z : sizes) {
    SCOPED_TRACE(std::to_string(z.outW) + "x" + std::to_string(z.outH));
    const Picture p = Noise(z.width, z.height, 7);
    SharpScale s;
    s.Prepare(z.width, z.height, z.multiple, z.outW, z.outH);
    const Picture out = ScaleAll(s, p, z.width, z.outW, z.outH);
    const bool whole = z.outW == z.width * z.multiple && z.outH == z.height * z.multiple;
    double worst = 0;
    for (int y = 0; y < z.outH; ++y) {
      for (int x = 0; x < z.outW; ++x) {
        const uint32_t got = out[y * z.outW + x];
        if (whole) {
          ASSERT_EQ(got, p[y / z.multiple * z.width + x / z.multiple]) << x << "," << y;
        }
        EXPECT_EQ(got >> 24, 0xFFu);
        for (int shift : {0, 8, 16}) {
          const double want = Reference(p, z.width, z.height, z.multiple, z.outW, z.outH, x, y, shift);
          worst = std::max(worst, std::abs((got >> shift & 0xFF) - want));
        }
      }
    }
    // Weights in 256ths, rounded down at each of the two blends.
    EXPECT_LE(worst, 3.0);
  }
}

// A changed picture row is answered by scaling only the output rows it reaches, which
// must give what scaling the whole new picture gives.
TEST(SharpScale, TheRowsAChangedRowReachesAreAllThatChange) {
  const Size z{16, 12, 2, 25, 19};
  SharpScale s;
  s.Prepare(z.width, z.height, z.multiple, z.outW, z.outH);
  Picture p = Noise(z.width, z.height, 1);
  Picture shown = ScaleAll(s, p, z.width, z.outW, z.outH);
  for (int row : {0, 5, 11}) {
    SCOPED_TRACE(row);
    const Picture fresh = Noise(z.width, 1, 100 + row);
    std::copy(fresh.begin(), fresh.end(), p.begin() + row * z.width);
    int first = 0, end = 0;
    s.RowsReached(row, 1, first, end);
    ASSERT_LT(first, end);
    s.Scale(p.data(), z.width, first, end, shown.data() + first * z.outW, z.outW);
    const Picture whole = ScaleAll(s, p, z.width, z.outW, z.outH);
    EXPECT_EQ(shown, whole);
    // And no more than the rows that use it: two or three at this size.
    EXPECT_LE(end - first, 3);
  }
}

// Nearest: every output pixel is the picture pixel under its centre, whatever the size.
TEST(SharpScale, NearestTakesThePixelUnderEachCentre) {
  const Size sizes[] = {{16, 12, 0, 25, 19}, {16, 12, 0, 32, 24}, {16, 12, 0, 10, 7}};
  for (const Size& z : sizes) {
    SCOPED_TRACE(std::to_string(z.outW) + "x" + std::to_string(z.outH));
    const Picture p = Noise(z.width, z.height, 3);
    SharpScale s;
    s.Prepare(z.width, z.height, SharpScale::kNearest, z.outW, z.outH);
    const Picture out = ScaleAll(s, p, z.width, z.outW, z.outH);
    for (int y = 0; y < z.outH; ++y) {
      for (int x = 0; x < z.outW; ++x) {
        const int px = static_cast<int>((x + 0.5) * z.width / z.outW);
        const int py = static_cast<int>((y + 0.5) * z.height / z.outH);
        ASSERT_EQ(out[y * z.outW + x], p[py * z.width + px]) << x << "," << y;
      }
    }
  }
}

// A whole frame at a large size is shared among threads; it must be the picture the
// same rows give when scaled a few at a time.
TEST(SharpScale, AWholeFrameSharedOutIsTheSameAsOneScaledBandByBand) {
  const Size z{640, 480, 2, 1279, 959};
  SharpScale s;
  s.Prepare(z.width, z.height, z.multiple, z.outW, z.outH);
  const Picture p = Noise(z.width, z.height, 11);
  const Picture whole = ScaleAll(s, p, z.width, z.outW, z.outH);
  Picture banded(whole.size());
  for (int first = 0; first < z.outH; first += 7) {
    const int end = std::min(first + 7, z.outH);
    s.Scale(p.data(), z.width, first, end, banded.data() + first * z.outW, z.outW);
  }
  EXPECT_EQ(whole, banded);
}

}  // namespace
