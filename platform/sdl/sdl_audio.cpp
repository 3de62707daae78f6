// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/sdl/sound_outputs.h"

namespace platform::sdl {
namespace {

constexpr int kWantedRate = 48000;
// About 10 ms a buffer: short enough that a clip is heard well within 50 ms of its
// request, long enough that a busy machine does not starve the device.
constexpr int kBufferFrames = 512;
constexpr float kVolume = 0.7f;
// A device that stops taking samples (unplugged, suspended) must not hang the game: a
// wait gives up this long after the queued sound should have ended.
constexpr double kStallSeconds = 1.0;

std::chrono::steady_clock::duration Seconds(double s) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(s));
}

// While SDL looks for a sound output, the libraries it tries (ALSA, sndio, ...) report
// every failure on standard error, a dozen lines on a machine with no sound device. The
// player is told once, in one line of ours; their lines go nowhere meanwhile.
class LibraryNoiseSilenced {
 public:
  LibraryNoiseSilenced() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~LibraryNoiseSilenced() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  LibraryNoiseSilenced(const LibraryNoiseSilenced&) = delete;
  LibraryNoiseSilenced& operator=(const LibraryNoiseSilenced&) = delete;

 private:
  int saved_ = -1;
};

void SayNoSound() {
  std::fprintf(stderr, "No sound: no audio device could be opened (%s)\n", SDL_GetError());
}

}  // namespace

bool SdlAudio::Open() {
  if (device_ != 0 || failed_) return device_ != 0;
  if (const std::string none = NoSoundOutputReason(); !none.empty()) {
    SDL_SetError("%s", none.c_str());
  } else {
    LibraryNoiseSilenced quiet;
    device_ = OpenDevice();
  }
  if (device_ == 0) {
    SayNoSound();
    failed_ = true;
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// SDL's audio and its device, or 0 with SDL's audio shut again and the reason in
// SDL_GetError.
uint32_t SdlAudio::OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{}, have{};
  want.freq = kWantedRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  // The device's own rate is taken as it is; the clips are resampled here.
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetError("%s", reason.c_str());
    return 0;
  }
  deviceRate_ = have.freq;
  return device;
}

void SdlAudio::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
  }
  std::lock_guard lock(mutex_);
  queue_.clear();
}

void SdlAudio::Play(const uint8_t* samples, size_t count, int rate) {
  if (count == 0 || rate <= 0) return;
  const bool open = Open();
  const auto now = Clock::now();
  std::lock_guard lock(mutex_);
  const bool idle = open ? queue_.empty() : until_ <= now;
  if (idle) {
    request_ = firstSample_ = now;
    awaitingFirst_ = open;
  }
  until_ = std::max(until_, now) + Seconds(static_cast<double>(count) / rate);
  if (open) queue_.push_back({rate, std::vector<uint8_t>(samples, samples + count)});
}

bool SdlAudio::Wait(double seconds) {
  std::unique_lock lock(mutex_);
  const auto now = Clock::now();
  if (failed_) {
    // Silence in real time: the clip's length passes here.
    const auto end = std::min(until_, now + Seconds(seconds));
    lock.unlock();
    if (end > now) std::this_thread::sleep_until(end);
    return Clock::now() < until_;
  }
  const auto giveUp = until_ + Seconds(kStallSeconds);
  drained_.wait_until(lock, std::min(giveUp, now + Seconds(seconds)),
                      [this] { return !PlayingLocked(); });
  if (PlayingLocked() && Clock::now() >= giveUp) queue_.clear();
  return PlayingLocked();
}

void SdlAudio::Stop() {
  std::lock_guard lock(mutex_);
  queue_.clear();
  position_ = 0;
  until_ = Clock::now();
}

SdlAudio::Clock::time_point SdlAudio::lastRequest() const {
  std::lock_guard lock(mutex_);
  return request_;
}

SdlAudio::Clock::time_point SdlAudio::lastFirstSample() const {
  std::lock_guard lock(mutex_);
  return firstSample_;
}

void SdlAudio::SetGain(double gain) {
  std::lock_guard lock(mutex_);
  gain_ = static_cast<float>(std::clamp(gain, 0.0, 1.0));
}

void SdlAudio::Callback(void* self, uint8_t* stream, int bytes) {
  static_cast<SdlAudio*>(self)->Fill(reinterpret_cast<float*>(stream),
                                     bytes / static_cast<int>(sizeof(float)));
}

// Runs on SDL's audio thread. Samples are stepped through at the clip's rate over the
// device's and interpolated between neighbours; after the last clip comes silence.
void SdlAudio::Fill(float* out, int frames) {
  std::lock_guard lock(mutex_);
  const bool had = !queue_.empty();
  if (had && awaitingFirst_) {
    firstSample_ = Clock::now();
    awaitingFirst_ = false;
  }
  int i = 0;
  while (i < frames && !queue_.empty()) {
    const Segment& s = queue_.front();
    const double step = static_cast<double>(s.rate) / deviceRate_;
    const size_t n = s.samples.size();
    while (i < frames && position_ < static_cast<double>(n)) {
      const size_t k = static_cast<size_t>(position_);
      const double f = position_ - static_cast<double>(k);
      const double a = s.samples[k], b = k + 1 < n ? s.samples[k + 1] : a;
      out[i++] = static_cast<float>((a + (b - a) * f - 128.0) / 128.0) * kVolume * gain_;
      position_ += step;
    }
    if (position_ >= static_cast<double>(n)) {
      position_ -= static_cast<double>(n);
      queue_.pop_front();
    }
  }
  std::fill(out + i, out + frames, 0.0f);
  if (had && queue_.empty()) {
    position_ = 0;
    drained_.notify_all();
  }
}

}  // namespace platform::sdl
