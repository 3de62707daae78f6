// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound_device.h"

#include <string_view>

#include "platform/platform.h"

namespace platform {
namespace {

constexpr uint8_t kTerminator = 0, kSoundData = 1, kSoundContinue = 2, kSilence = 3;
constexpr uint8_t kPackUnsigned8 = 0;
constexpr uint8_t kSilentSample = 0x80;
constexpr double kServiceStep = 0.25;  // a speaker clip's wait, between looks at the host

// The voice format stores a sample rate as 256 - 1,000,000 / rate.
int RateOf(uint8_t timeConstant) {
  return 1000000 / (256 - timeConstant);
}

uint32_t Length24(std::span<const uint8_t> d, size_t at) {
  return d[at] | d[at + 1] << 8 | static_cast<uint32_t>(d[at + 2]) << 16;
}

// Appends one block's sound; `rate` carries the rate of the last sound data block to its
// continuation blocks.
void TakeBlock(uint8_t type, std::span<const uint8_t> body, int& rate,
               std::vector<PcmSegment>& out) {
  if (type == kSoundData && body.size() >= 2) {
    rate = body[1] == kPackUnsigned8 ? RateOf(body[0]) : 0;
    if (rate > 0) out.push_back({rate, {body.begin() + 2, body.end()}});
  } else if (type == kSoundContinue && rate > 0) {
    out.push_back({rate, {body.begin(), body.end()}});
  } else if (type == kSilence && body.size() >= 3) {
    const size_t count = (body[0] | body[1] << 8) + 1;
    out.push_back({RateOf(body[2]), std::vector<uint8_t>(count, kSilentSample)});
  }
}

}  // namespace

bool DecodeVoiceData(std::span<const uint8_t> data, std::vector<PcmSegment>& out) {
  int rate = 0;
  size_t at = 0;
  while (at < data.size()) {
    const uint8_t type = data[at];
    if (type == kTerminator) return true;
    if (data.size() - at < 4) return false;
    const size_t length = Length24(data, at + 1);
    if (data.size() - at - 4 < length) return false;
    TakeBlock(type, data.subspan(at + 4, length), rate, out);
    at += 4 + length;
  }
  return false;
}

uint16_t SoundDevice::Call(int function, const DriverCall& call) {
  switch (function) {
    case kDriverBasePort:
      basePort_ = call.ax;
      return 0;
    case kDriverInterrupt:
      interrupt_ = call.ax;
      return 0;
    case kDriverDmaChannel:
      dma_ = call.ax;
      return 0;
    case kDriverParameters: {
      const std::string_view text(reinterpret_cast<const char*>(call.data.data()),
                                  call.data.size());
      parameters_ = std::string(text.substr(0, text.find('\0')));
      return 0;
    }
    case kDriverBusyWord:
      busy_ = call.busy;
      if (busy_) *busy_ = 0;
      return 0;
    case kDriverPlay:
      return Play(call.data);
    case kDriverStop:
      Stop();
      return 0;
    default:  // initialise, and what the game never asks for
      return 0;
  }
}

// With a busy word the clip plays on while the caller waits on it, as a card's DMA would;
// without one (the speaker's set-up gives none) the call itself lasts as long as the clip,
// as a speaker driver's would.
uint16_t SoundDevice::Play(std::span<const uint8_t> clip) {
  std::vector<PcmSegment> segments;
  if (!DecodeVoiceData(clip, segments)) return kDriverBadClip;
  size_t samples = 0;
  for (const PcmSegment& s : segments) {
    host_.PlayPcm(s.samples.data(), s.samples.size(), s.rate);
    samples += s.samples.size();
  }
  if (samples == 0) return 0;
  playing_ = true;
  if (busy_) {
    *busy_ = 1;
  } else {
    while (playing_) Service(kServiceStep);
  }
  return 0;
}

void SoundDevice::Service(double seconds) {
  if (!playing_) return;
  if (host_.WaitPcm(seconds)) return;
  playing_ = false;
  if (busy_) *busy_ = 0;
}

void SoundDevice::Stop() {
  host_.StopPcm();
  playing_ = false;
  if (busy_) *busy_ = 0;
}

std::unique_ptr<SoundDriver> LoadSoundDriver(Platform& p, std::span<const uint8_t> image) {
  if (image.size() < 5) return nullptr;
  const std::string_view signature(reinterpret_cast<const char*>(image.data()) + 3, 2);
  if (signature != "CT" && signature != "PC" && signature != "GE") return nullptr;
  return std::make_unique<SoundDevice>(p.host());
}

}  // namespace platform
