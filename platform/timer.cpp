// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/timer.h"

#include <bit>
#include <chrono>
#include <cmath>

namespace platform {

Date AddDays(const Date& date, int days) {
  using namespace std::chrono;
  const year_month_day start{year{date.year}, month{static_cast<unsigned>(date.month)},
                             day{static_cast<unsigned>(date.day)}};
  const year_month_day result{sys_days{start} + std::chrono::days{days}};
  return Date{static_cast<int>(result.year()), static_cast<int>(unsigned{result.month()}),
              static_cast<int>(unsigned{result.day()})};
}

bool DateShown(const Date& date) {
  if (date.year < kFirstYear || date.year > kLastYear) return false;
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return false;
  return AddDays(date, 0) == date;  // 2027-02-30 comes back as another day
}

namespace {

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

void Random::Seed(double seconds) {
  // The bit pattern of the double, so that seeds a fraction of a second apart differ.
  state_ = std::bit_cast<uint64_t>(seconds);
  SplitMix(state_);
}

double Random::Next() {
  return static_cast<double>(SplitMix(state_) >> 11) * 0x1.0p-53;
}

void ClockEvent::Register(std::function<void()> handler, double now) {
  handler_ = std::move(handler);
  registered_ = true;
  held_ = false;
  nextDue_ = now + 1;
}

void ClockEvent::Enable(double now) {
  state_ = State::Enabled;
  Checkpoint(now);
}

void ClockEvent::Suspend() {
  state_ = State::Suspended;
}

void ClockEvent::Disable() {
  state_ = State::Off;
  held_ = false;
}

ClockEvent::State ClockEvent::state() const {
  return running_ && state_ == State::Enabled ? State::Suspended : state_;
}

bool ClockEvent::TakeDueTick(double now) {
  if (now < nextDue_) return false;
  // However many seconds have passed, they make one tick.
  nextDue_ += std::floor(now - nextDue_) + 1;
  return true;
}

void ClockEvent::Checkpoint(double now) {
  if (!registered_) return;
  if (TakeDueTick(now)) {
    if (state() == State::Off) return;
    held_ = true;
  }
  if (held_ && state() == State::Enabled) Run();
}

void ClockEvent::Run() {
  // A tick held while the handler ran gets its turn when it returns, once.
  do {
    struct Running {
      bool& flag;
      ~Running() { flag = false; }  // also when the handler leaves by an exception
    } running{running_ = true};
    held_ = false;
    handler_();
  } while (held_ && state_ == State::Enabled);
}

const char* ClockStateName(ClockEvent::State state) {
  switch (state) {
    case ClockEvent::State::Enabled:
      return "enabled";
    case ClockEvent::State::Suspended:
      return "suspended";
    case ClockEvent::State::Off:
      return "off";
  }
  return "off";
}

}  // namespace platform
