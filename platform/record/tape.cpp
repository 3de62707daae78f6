// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/record/tape.h"

#include "platform/platform.h"
#include "platform/record/fingerprint.h"

namespace platform::record {

// Takes the two checksums by which a recording and its replay are compared, each by the method the
// recording's format calls for. The screen's is worked out on demand and kept until the next
// frame, the state's at idle points.
uint32_t Snapshot::Screen() {
  if (!screenKnown_ && pixels_ != nullptr) {
    const size_t bytes = sizeof(uint32_t) * kScreenWidth * kScreenHeight;
    screen_ = version_ >= kLanedScreenVersion ? ScreenChecksum(pixels_, bytes)
                                              : Checksum(pixels_, bytes);
    screenKnown_ = true;
  }
  return screen_;
}

void Snapshot::AtIdle(double now, Cursor::Stretch stretch) {
  const bool summed = version_ >= kSummedStateVersion;
  const bool changed = summed ? stretch.input : stretch.busy;
  const double every = summed ? kStateEverySeconds : kStateEverySecondsFormat2;
  // With the summed format and no input, a sum taken at 10.0 still serves at 10.3 and is renewed
  // at 10.5.
  if (!changed && stateAt_ >= 0 && now - stateAt_ < every) return;
  if (platform_ == nullptr) {
    state_ = 0;
  } else if (version_ >= kSummedStateVersion && platform_->stateChecksum()) {
    state_ = platform_->stateChecksum()();
  } else {
    state_ = Checksum(platform_->ReportState());
  }
  stateAt_ = now;
}

}  // namespace platform::record
