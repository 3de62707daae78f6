// What the recording and the replaying host keep alike, so that both count a run's
// positions and take its checksums the same way.
#pragma once
#include <cstdint>

#include "platform/record/recording.h"

namespace platform {
class Platform;
}

namespace platform::record {

// Where the run is: every host call moves it on, Idle to the next idle point.
struct Cursor {
  Position at;
  void Call() { ++at.call; }
  void Idle() {
    ++at.idle;
    at.call = 0;
  }
};

// The screen as last handed to the host, and the program's state, as checksums.
class Snapshot {
 public:
  void Attach(const Platform& platform) { platform_ = &platform; }
  // The host is shown `pixels`; they stay valid until the next frame (the platform's own
  // frame buffer), so the checksum is taken only when asked for.
  void Presented(const uint32_t* pixels) {
    pixels_ = pixels;
    screenKnown_ = false;
  }
  uint32_t Screen();
  uint32_t State() const;

 private:
  const Platform* platform_ = nullptr;
  const uint32_t* pixels_ = nullptr;
  bool screenKnown_ = true;
  uint32_t screen_ = 0;
};

}  // namespace platform::record
