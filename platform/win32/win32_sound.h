// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows backend's sound: the driver's clips of 8-bit unsigned mono PCM handed to
// waveOut as they are (a format every device takes), one device opened at the clip's
// rate and kept while the rate stays. A wait blocks on the event waveOut signals when a
// buffer is done. With no device, clips are silent but still take their time. Every clip
// is heard at the player's volume (the mixer's gain, applied to its samples).
#pragma once
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace platform::win32 {

// The samples at `gain` (0 to 1) around their middle, 128, rounded.
void ApplyGain(uint8_t* samples, size_t count, double gain);

class WaveSound {
 public:
  // `device`: the waveOut device to open (the system's choice unless told).
  explicit WaveSound(UINT device = WAVE_MAPPER);
  ~WaveSound();
  WaveSound(const WaveSound&) = delete;
  WaveSound& operator=(const WaveSound&) = delete;

  void Play(const uint8_t* samples, size_t count, int rate);
  // True while some of it is still to be heard after `seconds` at most.
  bool Wait(double seconds);
  void Stop();
  bool silent() const { return silent_; }
  void SetGain(double gain) { gain_ = gain; }
  double gain() const { return gain_; }

 private:
  struct Clip {
    std::vector<uint8_t> samples;
    WAVEHDR header{};
  };
  bool Open(int rate);
  void Close();
  void ForgetDone();
  static double Seconds();

  UINT deviceId_;
  double gain_ = 1.0;
  HWAVEOUT device_ = nullptr;
  HANDLE done_ = nullptr;  // signalled by waveOut at each buffer's end
  int rate_ = 0;
  bool silent_ = false;
  std::deque<Clip> playing_;
  double silentUntil_ = 0;  // without a device: when the clips handed over are over
};

}  // namespace platform::win32
