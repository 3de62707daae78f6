// SPDX-License-Identifier: GPL-3.0-or-later
// Time of day, the date, the random generator and the one-second event.
#pragma once
#include <cstdint>
#include <functional>

namespace platform {

struct Date {
  int year = 2027, month = 3, day = 15;
  bool operator==(const Date&) const = default;
};

// `days` days after `date` (negative: before), by the Gregorian calendar.
Date AddDays(const Date& date, int days);

// The dates the programs can show and file (a DOS date's years, within this century).
constexpr int kFirstYear = 1980, kLastYear = 2099;
constexpr double kDaysShown = (kLastYear - kFirstYear + 1) * 366.0;  // at least their span
// `date` is a day of the calendar within those years (not 2027-02-30).
bool DateShown(const Date& date);

// A small generator of our own (splitmix64), so that a seed gives the same numbers with
// every compiler and on every machine.
class Random {
 public:
  void Seed(double seconds);  // seeded from the time of day
  double Next();              // uniform in [0, 1)
 private:
  uint64_t state_ = 0x853c49e6748fea9bULL;
};

// The one-second event. Ticks fall due once a second of (real or virtual) time from
// registration, and run only at checkpoints. While the handler runs the event counts as
// suspended: it is never re-entered, and ticks falling due meanwhile collapse into one
// that runs after the handler returns (if the event is still enabled then).
class ClockEvent {
 public:
  enum class State { Off, Enabled, Suspended };

  // Ticks fall due from `now` on; the state is left as it is (off until enabled).
  void Register(std::function<void()> handler, double now);
  void Enable(double now);  // a checkpoint: a held tick runs at once
  void Suspend();           // ticks that fall due are held, several as one
  void Disable();           // ticks are dropped, and so is a held one
  // The state as the program sees it: suspended while the handler runs.
  State state() const;
  bool held() const { return held_; }
  bool registered() const { return registered_; }
  // When the next tick falls due, for a pause that must not sleep past it.
  double nextDue() const { return nextDue_; }
  void Checkpoint(double now);

 private:
  bool TakeDueTick(double now);
  void Run();
  std::function<void()> handler_;
  State state_ = State::Off;
  bool registered_ = false;
  bool held_ = false;
  bool running_ = false;
  double nextDue_ = 0;
};

const char* ClockStateName(ClockEvent::State state);  // "enabled", "suspended", "off"

}  // namespace platform
