// Time of day, the date, the random generator and the one-second event.
#pragma once
#include <cstdint>
#include <functional>

namespace platform {

struct Date {
  int year = 2027, month = 3, day = 15;
};

// A small generator of our own, so that a seed gives the same numbers everywhere.
class Random {
 public:
  void Seed(double seconds);   // seeded from the time of day
  double Next();               // uniform in [0, 1)
 private:
  uint64_t state_ = 0x853c49e6748fea9bULL;
};

// The one-second event. Ticks fall due once a second of (real or virtual) time from
// registration, and run only at checkpoints.
class ClockEvent {
 public:
  enum class State { Off, Enabled, Suspended };

  void Register(std::function<void()> handler, double now);
  void Enable(double now);   // a checkpoint: a held tick runs at once
  void Suspend();            // ticks that fall due are held, several as one
  void Disable();            // ticks are dropped
  State state() const { return state_; }
  void Checkpoint(double now);

 private:
  void Run(double now);
  std::function<void()> handler_;
  State state_ = State::Off;
  bool registered_ = false;
  bool held_ = false;
  bool running_ = false;
  double nextDue_ = 0;
};

}  // namespace platform
