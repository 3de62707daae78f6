// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/record/fingerprint.h"
#include "platform/video.h"

namespace platform::record {
namespace {

std::vector<uint32_t> Frame() {
  std::vector<uint32_t> pixels(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  uint32_t x = 12345;
  for (uint32_t& p : pixels) p = (x = x * 1103515245u + 12345u) >> 8;
  return pixels;
}

uint32_t Sum(const std::vector<uint32_t>& pixels) {
  return ScreenChecksum(pixels.data(), pixels.size() * sizeof(uint32_t));
}

// The frame's checksum is taken in lanes of words: a change in any lane, in the first
// or last block, or a swap of pixels between lanes must still show.
TEST(ScreenChecksum, TellsAFrameFromItsNeighbours) {
  const std::vector<uint32_t> frame = Frame();
  const uint32_t sum = Sum(frame);
  EXPECT_EQ(Sum(Frame()), sum);
  const size_t last = frame.size() - 1;
  for (const size_t at : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{5},
                          size_t{6}, size_t{7}, frame.size() / 2, last - 7, last - 1, last}) {
    for (const uint32_t bit : {1u, 1u << 23, 1u << 31}) {
      std::vector<uint32_t> changed = frame;
      changed[at] ^= bit;
      EXPECT_NE(Sum(changed), sum) << "pixel " << at << " bit " << bit;
    }
  }
  for (const auto& [a, b] : {std::pair<size_t, size_t>{0, 1}, {1, 2}, {0, 2}, {3, 4}, {0, 8}}) {
    std::vector<uint32_t> swapped = frame;
    std::swap(swapped[a], swapped[b]);
    EXPECT_NE(Sum(swapped), sum) << "pixels " << a << " and " << b << " swapped";
  }
}

// A length that is no whole number of blocks: the bytes after the last block count.
TEST(ScreenChecksum, CountsTheBytesAfterTheLastBlock) {
  std::vector<unsigned char> bytes(37, 0);
  const uint32_t sum = ScreenChecksum(bytes.data(), bytes.size());
  EXPECT_NE(ScreenChecksum(bytes.data(), bytes.size() - 1), sum);
  bytes.back() = 1;
  EXPECT_NE(ScreenChecksum(bytes.data(), bytes.size()), sum);
}

}  // namespace
}  // namespace platform::record
