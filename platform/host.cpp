// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/host.h"

#include "platform/video.h"

namespace platform {

// Paints the changed rows into a kept full-size frame, whose other rows still hold earlier
// painting, then presents it whole.
void Host::ShowRows(int first, int count, const RowPainter& paint) {
  frame_.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  paint(frame_.data() + static_cast<size_t>(first) * kScreenWidth, kScreenWidth, first, count);
  Present(frame_.data());
}

}  // namespace platform
