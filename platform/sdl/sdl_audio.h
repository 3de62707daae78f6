// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop backend's sound: clips of 8-bit unsigned PCM played through SDL's audio
// device, opened the first time a clip plays. Waiting for a clip blocks on a condition
// the audio thread signals when the clip's last sample has been handed over. When no
// audio device can be had, clips are silent but still take their time.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace platform::sdl {

class SdlAudio {
 public:
  using Clock = std::chrono::steady_clock;
  SdlAudio() = default;
  ~SdlAudio() { Close(); }
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void Play(const uint8_t* samples, size_t count, int rate);
  bool Wait(double seconds);
  void Stop();
  void Close();
  // What every sample is multiplied by from now on (the player's volume), 0 to 1.
  void SetGain(double gain);

  // For measurements: when the last clip that found the device silent was handed over,
  // and when the device first took samples of it (equal until it has).
  Clock::time_point lastRequest() const;
  Clock::time_point lastFirstSample() const;
  int deviceRate() const { return deviceRate_; }
  bool silent() const { return failed_; }

 private:
  struct Segment {
    int rate;
    std::vector<uint8_t> samples;
  };
  bool Open();
  uint32_t OpenDevice();  // an SDL_AudioDeviceID
  static void Callback(void* self, uint8_t* stream, int bytes);
  void Fill(float* out, int frames);
  bool PlayingLocked() const { return !queue_.empty(); }

  uint32_t device_ = 0;
  int deviceRate_ = 0;
  bool failed_ = false;  // no device: silence in real time

  mutable std::mutex mutex_;
  std::condition_variable drained_;
  std::deque<Segment> queue_;
  double position_ = 0;      // in samples of the front segment
  Clock::time_point until_;  // when all queued sound should be over
  Clock::time_point request_, firstSample_;
  bool awaitingFirst_ = false;
  float gain_ = 1.0f;
};

}  // namespace platform::sdl
