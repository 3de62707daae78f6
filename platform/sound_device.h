// SPDX-License-Identifier: GPL-3.0-or-later
// The sound driver the game loads: the driver file only carries a signature ("CT" Sound
// Blaster, "PC" speaker, "GE" other cards, at bytes 3 and 4); the driver that answers is
// this native one, which honours the voice driver's function table and plays Creative
// Voice clip data through the host.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/host.h"

namespace platform {

class Platform;

// The registers a caller sets for one driver call (BX carries the function).
struct DriverCall {
  uint16_t ax = 0;
  // DS:SI of function 28, ES:DI of function 6: the bytes from that address to the end of
  // the caller's buffer, so that the driver never reads beyond it.
  std::span<const uint8_t> data;
  int16_t* busy = nullptr;  // ES:DI of function 5
};

// A loaded driver as the game calls it: a function number, the registers, AX back.
class SoundDriver {
 public:
  virtual ~SoundDriver() = default;
  virtual uint16_t Call(int function, const DriverCall& call) = 0;
  // What the driver's interrupt does while a clip plays: waits up to `seconds` for the
  // clip to end and clears the busy word once it has. The caller loops on the busy word.
  virtual void Service(double seconds) = 0;
};

// Driver functions the game uses.
enum DriverFunction : int {
  kDriverBasePort = 1,
  kDriverInterrupt = 2,
  kDriverInitialise = 3,
  kDriverBusyWord = 5,
  kDriverPlay = 6,
  kDriverStop = 9,
  kDriverDmaChannel = 19,
  kDriverParameters = 28,
};

// AX of function 6 when the clip's data runs out before its terminator block.
constexpr uint16_t kDriverBadClip = 1;

// One stretch of 8-bit unsigned PCM at one sample rate.
struct PcmSegment {
  int rate = 0;
  std::vector<uint8_t> samples;
};

// The sound of Creative Voice data blocks up to the terminator block: sound data (1, 8-bit
// unsigned only), its continuation (2) and silence (3); blocks of other kinds, and sound
// data of other packings, are passed over. False when the data ends before the terminator
// or a block claims more bytes than remain.
bool DecodeVoiceData(std::span<const uint8_t> data, std::vector<PcmSegment>& out);

class SoundDevice final : public SoundDriver {
 public:
  explicit SoundDevice(Host& host) : host_(host) {}
  uint16_t Call(int function, const DriverCall& call) override;
  void Service(double seconds) override;

  // The card as set up, for the curious (the card is ours: any parameters serve).
  int basePort() const { return basePort_; }
  int interruptLine() const { return interrupt_; }
  int dmaChannel() const { return dma_; }
  const std::string& parameters() const { return parameters_; }

 private:
  uint16_t Play(std::span<const uint8_t> clip);
  void Stop();

  Host& host_;
  int16_t* busy_ = nullptr;
  bool playing_ = false;
  int basePort_ = 0, interrupt_ = 0, dma_ = 0;
  std::string parameters_;
};

// The driver behind a driver file: the native one for the three signatures we know,
// nothing for any other file. It plays through the platform's host.
std::unique_ptr<SoundDriver> LoadSoundDriver(Platform& p, std::span<const uint8_t> image);

}  // namespace platform
