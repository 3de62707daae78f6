// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_sound.h"

#include <algorithm>
#include <cmath>

namespace platform::win32 {

// Plays 8-bit mono clips through waveOut and keeps their time when no device opens. Play copies a
// clip, scales it here and queues it in playing_, where samples and header must stay until waveOut
// marks them done and ForgetDone releases them. Wait blocks until the queue is empty or the time
// is up; without a device, silentUntil_ stands in for the queue. Scaling works on the distance
// from 128: at gain 0.5 a sample of 200 becomes 164 and 0 becomes 64.
void ApplyGain(uint8_t* samples, size_t count, double gain) {
  if (gain >= 1.0) return;
  gain = std::max(0.0, gain);
  for (size_t i = 0; i < count; ++i) {
    const double v = 128.0 + (samples[i] - 128.0) * gain;
    samples[i] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
  }
}

// An auto-reset event, unsignalled at first: each wait that it lets through uses up the signal.
WaveSound::WaveSound(UINT device) : deviceId_(device), done_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

WaveSound::~WaveSound() {
  Close();
  // The open device signals this event, so the handle goes only after Close.
  if (done_) ::CloseHandle(done_);
}

double WaveSound::Seconds() {
  LARGE_INTEGER now, frequency;
  ::QueryPerformanceCounter(&now);
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool WaveSound::Open(int rate) {
  if (device_ && rate == rate_) return true;
  Close();
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = static_cast<DWORD>(rate);
  format.wBitsPerSample = 8;
  format.nBlockAlign = 1;
  format.nAvgBytesPerSec = static_cast<DWORD>(rate);
  if (::waveOutOpen(&device_, deviceId_, &format, reinterpret_cast<DWORD_PTR>(done_), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
    device_ = nullptr;
    // Stays set: Play then tries no further open, and later clips only take up time.
    silent_ = true;
    return false;
  }
  rate_ = rate;
  return true;
}

void WaveSound::Close() {
  if (!device_) return;
  ::waveOutReset(device_);
  // The reset has handed every buffer back, without which a header could not be unprepared nor the
  // device closed.
  for (Clip& clip : playing_) ::waveOutUnprepareHeader(device_, &clip.header, sizeof clip.header);
  playing_.clear();
  ::waveOutClose(device_);
  device_ = nullptr;
  rate_ = 0;
}

void WaveSound::ForgetDone() {
  while (!playing_.empty() && (playing_.front().header.dwFlags & WHDR_DONE)) {
    ::waveOutUnprepareHeader(device_, &playing_.front().header, sizeof(WAVEHDR));
    playing_.pop_front();
  }
}

void WaveSound::Play(const uint8_t* samples, size_t count, int rate) {
  if (count == 0 || rate <= 0) return;
  if (device_) ForgetDone();
  // A clip at another rate waits for the one before it: the device is opened anew.
  if (device_ && rate != rate_) Wait(1e9);
  if (silent_ || !Open(rate)) {
    // Silent clips queue too: with 2 s still to run, 11025 samples at 11025 Hz move the end to 3 s
    // from now.
    silentUntil_ = std::max(silentUntil_, Seconds()) + static_cast<double>(count) / rate;
    return;
  }
  // A deque leaves its other elements in place when its ends change, so the headers waveOut points
  // to do not move.
  Clip& clip = playing_.emplace_back();
  clip.samples.assign(samples, samples + count);
  ApplyGain(clip.samples.data(), count, gain_);
  clip.header.lpData = reinterpret_cast<LPSTR>(clip.samples.data());
  clip.header.dwBufferLength = static_cast<DWORD>(count);
  if (::waveOutPrepareHeader(device_, &clip.header, sizeof clip.header) != MMSYSERR_NOERROR ||
      ::waveOutWrite(device_, &clip.header, sizeof clip.header) != MMSYSERR_NOERROR) {
    playing_.pop_back();
  }
}

bool WaveSound::Wait(double seconds) {
  const double end = Seconds() + std::max(0.0, seconds);
  if (!device_) {
    const double until = std::min(end, silentUntil_);
    while (Seconds() < until) ::Sleep(static_cast<DWORD>(std::ceil((until - Seconds()) * 1000)));
    return Seconds() < silentUntil_;
  }
  for (;;) {
    ForgetDone();
    const double left = end - Seconds();
    // The headers' flags decide, not the event, so a leftover signal only costs another turn of
    // the loop.
    if (playing_.empty() || left <= 0) return !playing_.empty();
    ::WaitForSingleObject(done_, static_cast<DWORD>(std::ceil(left * 1000)));
  }
}

void WaveSound::Stop() {
  silentUntil_ = 0;
  if (!device_) return;
  ::waveOutReset(device_);
  // The reset marked every buffer done, so this empties the queue while the device stays open.
  ForgetDone();
}

}  // namespace platform::win32
