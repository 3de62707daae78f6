// SPDX-License-Identifier: GPL-3.0-or-later
// Sound for backends with virtual time: nothing is heard, but a clip takes its length.
// PlayPcm books the clip after what is still booked; WaitPcm moves time on through the
// host's own `advance`, so a program waiting for its sound lets exactly that time pass.
#pragma once
#include <algorithm>
#include <cstddef>

namespace platform {

class VirtualAudio {
 public:
  void Play(double now, size_t count, int rate) {
    if (rate <= 0) return;
    end_ = std::max(end_, now) + static_cast<double>(count) / rate;
    ++clips_;
    samples_ += count;
  }
  // Returns how long to advance for a wait of up to `seconds` at time `now`.
  double WaitFor(double now, double seconds) const {
    return std::clamp(end_ - now, 0.0, std::max(0.0, seconds));
  }
  bool Playing(double now) const { return now < end_; }
  void Stop(double now) { end_ = std::min(end_, now); }

  // What has been played, for tests.
  int clips() const { return clips_; }
  size_t samples() const { return samples_; }

 private:
  double end_ = 0;
  int clips_ = 0;
  size_t samples_ = 0;
};

}  // namespace platform
