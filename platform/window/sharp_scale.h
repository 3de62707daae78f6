// SPDX-License-Identifier: GPL-3.0-or-later
// Sharp scaling in one pass: the picture as if each pixel were repeated to a whole
// multiple and that smoothed linearly down to the window, without the repeated picture
// ever being made. Which picture pixels and weights each window column and row takes is
// worked out once per size; a frame then costs one blend of at most four pixels per
// window pixel, and only for the window rows that the changed picture rows reach.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform::window {

class SharpScale {
 public:
  // The picture (width x height) repeated `multiple` times, smoothed to outWidth x
  // outHeight. `kNearest` instead gives each output pixel its nearest picture pixel.
  static constexpr int kNearest = 0;
  void Prepare(int width, int height, int multiple, int outWidth, int outHeight);
  bool PreparedFor(int multiple, int outWidth, int outHeight) const {
    return multiple == multiple_ && outWidth == outWidth_ && outHeight == outHeight_;
  }

  // The output rows [first, end) that use picture rows [pictureFirst, pictureFirst + count).
  void RowsReached(int pictureFirst, int count, int& first, int& end) const;

  // Output rows [first, end) into `out` (its first row is output row `first`) from the
  // picture (`pitch` pixels from row to row). A large band (a whole frame after a resize)
  // is shared out among a few threads, so that the window is answered within a frame.
  void Scale(const uint32_t* picture, int pitch, int first, int end, uint32_t* out,
             int outPitch);

 private:
  // One output column or row: the two picture pixels it lies between and the weight of
  // the second, out of kOne.
  struct Tap {
    int a = 0, b = 0;
    uint32_t weight = 0;
  };
  static std::vector<Tap> Taps(int size, int multiple, int outSize);
  // The last two picture rows scaled across, reused by the output rows between them;
  // one for each thread at work.
  struct Across {
    std::vector<uint32_t> row[2];
    int pictureRow[2] = {-1, -1};
  };
  const uint32_t* ScaledRow(Across& across, const uint32_t* picture, int pitch, int row,
                            int keep) const;
  void ScaleBand(Across& across, const uint32_t* picture, int pitch, int first, int end,
                 uint32_t* out, int outPitch) const;

  static constexpr int kThreads = 4;
  int multiple_ = -1, outWidth_ = 0, outHeight_ = 0;
  std::vector<Tap> columns_, rows_;
  std::array<Across, kThreads> across_;
};

}  // namespace platform::window
