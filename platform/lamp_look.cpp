// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lamp_look.h"

#include <atomic>

namespace platform {
namespace {

// Atomic because a desktop host may take the option in on a thread of its own.
std::atomic<bool> signalShapes{true};
std::atomic<unsigned> changes{0};

}  // namespace

void SetSignalShapes(bool shapes) {
  if (signalShapes.exchange(shapes, std::memory_order_relaxed) != shapes)
    changes.fetch_add(1, std::memory_order_relaxed);
}

bool SignalShapes() {
  return signalShapes.load(std::memory_order_relaxed);
}

unsigned SignalShapesChanges() {
  return changes.load(std::memory_order_relaxed);
}

}  // namespace platform
