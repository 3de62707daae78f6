// SPDX-License-Identifier: GPL-3.0-or-later
// What the recording and the replaying host keep alike, so that both count a run's
// positions and take its checksums the same way.
#pragma once
#include <cstdint>
#include <utility>

#include "platform/record/recording.h"

namespace platform {
class Platform;
}

namespace platform::record {

// Where the run is: every host call moves it on, Idle to the next idle point.
struct Cursor {
  Position at;
  // Since the last idle point the program did more than look at the clock and find no
  // input: its state may have changed.
  bool busy = false;
  // Since the last idle point the program was given input.
  bool input = false;
  void Call() {
    ++at.call;
    busy = true;
  }
  void Look() { ++at.call; }
  void Input() { busy = input = true; }
  struct Stretch {
    bool busy = false, input = false;
  };
  // Gives what the program did since the last idle point.
  Stretch Idle() {
    ++at.idle;
    at.call = 0;
    return Stretch{std::exchange(busy, false), std::exchange(input, false)};
  }
};

// The state's checksum costs a pass over the whole state: it is taken again at an idle
// point after input, or when this long has passed since it last was. Format 2 took it
// after any busy stretch or every kStateEverySecondsFormat2; the game reads the clock
// between its idle points, which made that every idle point.
constexpr double kStateEverySeconds = 0.5;
constexpr double kStateEverySecondsFormat2 = 0.05;

// The screen as last handed to the host, and the program's state, as checksums.
class Snapshot {
 public:
  // `version`: the recording's format; from 3 on the state's checksum is the program's
  // own sum of it where it has one, before that the checksum of its JSON report.
  void Attach(const Platform& platform, int version = kFormatVersion) {
    platform_ = &platform;
    version_ = version;
  }
  // The host is shown `pixels`; they stay valid until the next frame (the platform's own
  // frame buffer), so the checksum is taken only when asked for.
  void Presented(const uint32_t* pixels) {
    pixels_ = pixels;
    screenKnown_ = false;
  }
  uint32_t Screen();
  // At each idle point, with the clock and what the program did since the last.
  void AtIdle(double now, Cursor::Stretch stretch);
  uint32_t State() const { return state_; }

 private:
  const Platform* platform_ = nullptr;
  int version_ = kFormatVersion;
  uint32_t state_ = 0;
  double stateAt_ = -1;
  const uint32_t* pixels_ = nullptr;
  bool screenKnown_ = true;
  uint32_t screen_ = 0;
};

}  // namespace platform::record
