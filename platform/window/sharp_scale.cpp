// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/sharp_scale.h"

#include <algorithm>
#include <functional>
#include <system_error>
#include <thread>

namespace platform::window {
namespace {

constexpr uint32_t kOne = 256;  // weights in 1/256: two channels blend at once in a word

// (1 - w) p + w q in each of the four channels, w out of kOne.
uint32_t Blend(uint32_t p, uint32_t q, uint32_t w) {
  const uint32_t v = kOne - w;
  const uint32_t redBlue = (((p & 0xFF00FFu) * v + (q & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const uint32_t alphaGreen = (((p >> 8) & 0xFF00FFu) * v + ((q >> 8) & 0xFF00FFu) * w) & 0xFF00FF00u;
  return redBlue | alphaGreen;
}

}  // namespace

// Output pixel o samples the repeated picture at its centre, (o + 1/2) * size * multiple /
// outSize - 1/2, between two repeated pixels, and those are picture pixels / multiple.
// When both come from the same picture pixel the weight is moot and left 0, so such a
// pixel is an exact copy: a whole multiple comes out pixel-exact.
std::vector<SharpScale::Tap> SharpScale::Taps(int size, int multiple, int outSize) {
  std::vector<Tap> taps(static_cast<size_t>(outSize));
  if (multiple == kNearest) {
    for (int o = 0; o < outSize; ++o) {
      Tap& t = taps[static_cast<size_t>(o)];
      t.a = t.b = static_cast<int>((2L * o + 1) * size / (2L * outSize));
    }
    return taps;
  }
  const long repeated = static_cast<long>(size) * multiple;
  const long denominator = 2L * outSize;
  for (int o = 0; o < outSize; ++o) {
    const long numerator = (2L * o + 1) * repeated - outSize;
    Tap& t = taps[static_cast<size_t>(o)];
    if (numerator <= 0) continue;
    const long i0 = numerator / denominator;
    const long i1 = std::min(i0 + 1, repeated - 1);
    t.a = static_cast<int>(i0 / multiple);
    t.b = static_cast<int>(i1 / multiple);
    t.weight = static_cast<uint32_t>(numerator % denominator * kOne / denominator);
    if (t.a == t.b || t.weight == 0) {
      t.b = t.a;
      t.weight = 0;
    }
  }
  return taps;
}

void SharpScale::Prepare(int width, int height, int multiple, int outWidth, int outHeight) {
  multiple_ = multiple;
  outWidth_ = outWidth;
  outHeight_ = outHeight;
  columns_ = Taps(width, multiple, outWidth);
  rows_ = Taps(height, multiple, outHeight);
  for (Across& a : across_) {
    for (auto& row : a.row) row.assign(static_cast<size_t>(outWidth), 0);
  }
}

void SharpScale::RowsReached(int pictureFirst, int count, int& first, int& end) const {
  const int last = pictureFirst + count - 1;
  first = static_cast<int>(std::partition_point(rows_.begin(), rows_.end(),
                                                [&](const Tap& t) { return t.b < pictureFirst; }) -
                           rows_.begin());
  end = static_cast<int>(std::partition_point(rows_.begin(), rows_.end(),
                                              [&](const Tap& t) { return t.a <= last; }) -
                         rows_.begin());
  end = std::max(first, end);
}

// Picture row `row` scaled across, kept in one of two slots; `keep` is the row the
// caller still needs from the other.
const uint32_t* SharpScale::ScaledRow(Across& across, const uint32_t* picture, int pitch,
                                      int row, int keep) const {
  for (int s = 0; s < 2; ++s) {
    if (across.pictureRow[s] == row) return across.row[s].data();
  }
  const int s = across.pictureRow[0] == keep ? 1 : 0;
  const uint32_t* in = picture + static_cast<long>(row) * pitch;
  uint32_t* out = across.row[s].data();
  for (int x = 0; x < outWidth_; ++x) {
    const Tap& t = columns_[static_cast<size_t>(x)];
    out[x] = t.weight == 0 ? in[t.a] : Blend(in[t.a], in[t.b], t.weight);
  }
  across.pictureRow[s] = row;
  return out;
}

void SharpScale::ScaleBand(Across& across, const uint32_t* picture, int pitch, int first,
                           int end, uint32_t* out, int outPitch) const {
  across.pictureRow[0] = across.pictureRow[1] = -1;  // the picture may have changed since
  for (int y = first; y < end; ++y) {
    const Tap& t = rows_[static_cast<size_t>(y)];
    uint32_t* dest = out + static_cast<long>(y - first) * outPitch;
    const uint32_t* upper = ScaledRow(across, picture, pitch, t.a, t.b);
    if (t.weight == 0) {
      std::copy_n(upper, outWidth_, dest);
      continue;
    }
    const uint32_t* lower = ScaledRow(across, picture, pitch, t.b, t.a);
    for (int x = 0; x < outWidth_; ++x) dest[x] = Blend(upper[x], lower[x], t.weight);
  }
}

// A few rows (a held key's message line) cost less than starting a thread.
void SharpScale::Scale(const uint32_t* picture, int pitch, int first, int end, uint32_t* out,
                       int outPitch) {
  constexpr long kPixelsPerThread = 256 * 1024;
  first = std::max(first, 0);
  end = std::min(end, outHeight_);
  if (end <= first) return;
  const long pixels = static_cast<long>(end - first) * outWidth_;
  const int threads = static_cast<int>(std::clamp<long>(pixels / kPixelsPerThread, 1, kThreads));
  std::thread helpers[kThreads - 1];
  int from = first;
  for (int i = 0; i < threads; ++i) {
    const int to = first + static_cast<int>(static_cast<long>(end - first) * (i + 1) / threads);
    uint32_t* dest = out + static_cast<long>(from - first) * outPitch;
    bool started = false;
    if (i + 1 < threads) {
      try {
        helpers[i] = std::thread(&SharpScale::ScaleBand, this, std::ref(across_[i]), picture,
                                 pitch, from, to, dest, outPitch);
        started = true;
      } catch (const std::system_error&) {
        // No thread to be had: this one does the share itself.
      }
    }
    if (!started) ScaleBand(across_[i], picture, pitch, from, to, dest, outPitch);
    from = to;
  }
  for (std::thread& t : helpers) {
    if (t.joinable()) t.join();
  }
}

}  // namespace platform::window
