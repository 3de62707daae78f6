// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows backend's sound: the driver's clips of 8-bit unsigned mono PCM handed to
// waveOut as they are (a format every device takes), one device opened at the clip's
// rate and kept while the rate stays. A wait blocks on the event waveOut signals when a
// buffer is done. With no device, clips are silent but still take their time.
#pragma once
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace platform::win32 {

class WaveSound {
 public:
  WaveSound();
  ~WaveSound();
  WaveSound(const WaveSound&) = delete;
  WaveSound& operator=(const WaveSound&) = delete;

  void Play(const uint8_t* samples, size_t count, int rate);
  // True while some of it is still to be heard after `seconds` at most.
  bool Wait(double seconds);
  void Stop();
  bool silent() const { return silent_; }

 private:
  struct Clip {
    std::vector<uint8_t> samples;
    WAVEHDR header{};
  };
  bool Open(int rate);
  void Close();
  void ForgetDone();
  static double Seconds();

  HWAVEOUT device_ = nullptr;
  HANDLE done_ = nullptr;  // signalled by waveOut at each buffer's end
  int rate_ = 0;
  bool silent_ = false;
  std::deque<Clip> playing_;
  double silentUntil_ = 0;  // without a device: when the clips handed over are over
};

}  // namespace platform::win32
