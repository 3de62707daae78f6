// SPDX-License-Identifier: GPL-3.0-or-later
// The game's time on a host that can pause it: real seconds with every pause taken out,
// so that nothing the game times (its clock, its waits, the other trains) moves on while
// the host holds it.
#pragma once

namespace platform::window {

class PauseClock {
 public:
  // `real` is the host's own reading of real seconds, never going back.
  double Now(double real) const { return (pausedAt_ >= 0 ? pausedAt_ : real) - pausedFor_; }
  bool paused() const { return pausedAt_ >= 0; }
  void Pause(double real) {
    if (pausedAt_ < 0) pausedAt_ = real;
  }
  void Resume(double real) {
    if (pausedAt_ < 0) return;
    pausedFor_ += real - pausedAt_;
    pausedAt_ = -1;
  }
  // Stands still while `held`, and goes on when it is not.
  void Follow(bool held, double real) { held ? Pause(real) : Resume(real); }

 private:
  double pausedAt_ = -1;
  double pausedFor_ = 0;
};

}  // namespace platform::window
