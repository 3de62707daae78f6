// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/devices/sound.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"

namespace morvant {
namespace {

using platform::DriverCall;

constexpr const char* kSettingsFile = "MORVANT.INI";
constexpr const char* kClipsFile = "MORVANT.FSD";
constexpr size_t kKeyReach = 255;    // a key must start at one of the offsets 0..254
constexpr size_t kLetterReach = 21;  // a card parameter's letter within the value
constexpr size_t kItemRoom = 4;      // characters of one card parameter
constexpr size_t kClipHeaderBytes = 18;
constexpr double kBusyWaitStep = 0.25;  // the longest single wait on the driver

// The settings the routine reads, with the room each value has.
struct Setting {
  std::string_view key;
  size_t room;
};
constexpr Setting kDevice{"SDEVICE=", 7};
constexpr Setting kDriverPath{"SDRVPATH=", 31};
constexpr Setting kSpeed{"SPEED=", 5};
constexpr Setting kCardParameters{"SBPARMS=", 29};

// The clips of each sound, in the order they play.
const std::array<std::vector<int>, 10> kSoundClips = {
    {{}, {0, 0, 1, 0}, {3}, {6}, {5}, {8, 7}, {7, 3}, {2}, {2, 2}, {1, 1}}};

// The settings text is searched only this far, whatever line a key is on.
size_t KeyOffset(std::string_view text, std::string_view key) {
  const size_t last = std::min(kKeyReach, text.size());
  for (size_t at = 0; at < last; ++at) {
    if (text.substr(at, key.size()) == key) return at;
  }
  return std::string_view::npos;
}

// The value of `setting`, which runs to the end of its line: a carriage return, or as the
// game's own reading of the file allows, a bare line feed or the end of the file. A value
// longer than its room is refused as an unreadable file.
int16_t ReadValue(std::string_view text, const Setting& setting, std::string& value) {
  const size_t at = KeyOffset(text, setting.key);
  if (at == std::string_view::npos) return kSoundNoKey;
  const size_t start = at + setting.key.size();
  const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
  if (end - start > setting.room) return kSoundNoSettings;
  value = std::string(text.substr(start, end - start));
  return kSoundDone;
}

// Digits from the first character on; reading stops at the first other one. The driver
// takes the number in a 16-bit register.
uint16_t SpeedNumber(std::string_view value) {
  uint16_t number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') break;
    number = static_cast<uint16_t>(number * 10 + (c - '0'));
  }
  return number;
}

// A card parameter's characters after its letter, up to a space, the end of the value or
// its room; nothing when the letter is not among the first characters of the value.
bool CardItem(std::string_view parameters, char letter, std::string& item) {
  const size_t at = parameters.substr(0, kLetterReach).find(letter);
  if (at == std::string_view::npos) return false;
  const std::string_view rest = parameters.substr(at + 1);
  item = std::string(rest.substr(0, std::min({rest.find(' '), rest.size(), kItemRoom})));
  return true;
}

// A digit is a character's low four bits; a character the item lacks counts as 0.
uint16_t Digit(const std::string& item, size_t i) {
  return i < item.size() ? static_cast<uint8_t>(item[i]) & 15 : 0;
}

enum class Card { kSpeaker, kPortAndLine, kFull, kOwnParameters, kOther };

// Device codes: a blank, 0, 1 and anything else below 2 are the speaker; 2, 4 and 5 are
// what they say; every other code is the card with all three parameters.
Card CardOf(uint8_t code) {
  if (code < '2') return Card::kSpeaker;
  if (code == '2') return Card::kPortAndLine;
  if (code == '4') return Card::kOwnParameters;
  if (code == '5') return Card::kOther;
  return Card::kFull;
}

int16_t ReadCardParameters(SoundState& st, std::string_view text, Card card) {
  if (int16_t status = ReadValue(text, kCardParameters, st.cardParameters)) return status;
  if (card == Card::kOwnParameters) return kSoundDone;
  std::string line, port, dma;
  if (!CardItem(st.cardParameters, 'I', line) || !CardItem(st.cardParameters, 'A', port)) {
    return kSoundNoKey;
  }
  st.interruptLine = line.substr(0, 1) == "1" ? 16 : Digit(line, 0);
  st.basePort = Digit(port, 0) * 256 + Digit(port, 1) * 16;
  if (card == Card::kPortAndLine) return kSoundDone;
  if (!CardItem(st.cardParameters, 'D', dma)) return kSoundNoKey;
  st.dmaChannel = Digit(dma, 0);
  return kSoundDone;
}

// Reads the routine's own settings: the device, the driver's name and what the device
// needs besides.
int16_t ReadSoundSettings(Game& g, std::string& driverPath) {
  SoundState& st = g.dev.sound;
  // One byte more than the buffer holds tells a file too large for it, whatever its size.
  const auto file = g.p.files.ReadStart(kSettingsFile, st.soundBuffer.size() + 1);
  if (!file || file->size() > st.soundBuffer.size()) return kSoundNoSettings;
  std::copy(file->begin(), file->end(), st.soundBuffer.begin());
  const std::string_view text(reinterpret_cast<const char*>(st.soundBuffer.data()), file->size());

  std::string device;
  if (KeyOffset(text, kDevice.key) == std::string_view::npos ||
      KeyOffset(text, kDriverPath.key) == std::string_view::npos) {
    return kSoundNoKey;
  }
  if (int16_t status = ReadValue(text, kDevice, device)) return status;
  if (int16_t status = ReadValue(text, kDriverPath, driverPath)) return status;
  // An empty value reads as the blank its room is filled with.
  st.deviceCode = device.empty() ? ' ' : static_cast<uint8_t>(device[0]);

  const Card card = CardOf(st.deviceCode);
  st.speed = 0;
  if (card == Card::kSpeaker) {
    st.signature = "PC";
    std::string speed;
    if (int16_t status = ReadValue(text, kSpeed, speed)) return status;
    st.speed = SpeedNumber(speed);
    return kSoundDone;
  }
  if (card == Card::kOther) {
    st.signature = "GE";
    return kSoundDone;
  }
  st.signature = "CT";
  return ReadCardParameters(st, text, card);
}

int16_t LoadClips(Game& g) {
  SoundState& st = g.dev.sound;
  const auto file = g.p.files.Read(kClipsFile);
  if (!file || file->size() > st.soundBuffer.size()) return kSoundNoClips;
  std::copy(file->begin(), file->end(), st.soundBuffer.begin());
  return kSoundDone;
}

int16_t LoadDriver(Game& g, const std::string& driverPath) {
  SoundState& st = g.dev.sound;
  const auto file = g.p.files.Read(driverPath);
  if (!file || file->size() > st.driverArea.size()) return kSoundBadDriver;
  std::copy(file->begin(), file->end(), st.driverArea.begin());
  if (std::string_view(reinterpret_cast<const char*>(st.driverArea.data()) + 3, 2) !=
      st.signature) {
    return kSoundBadDriver;
  }
  st.driver = st.loadDriver(g.p, std::span(st.driverArea.data(), file->size()));
  return st.driver ? kSoundDone : kSoundBadDriver;
}

int16_t CallDriver(SoundState& st, int function, uint16_t ax = 0) {
  DriverCall call;
  call.ax = ax;
  return static_cast<int16_t>(st.driver->Call(function, call));
}

// The card drivers are told their parameters, initialised and given the busy word; the
// speaker's driver needs nothing.
int16_t SetUpDriver(SoundState& st) {
  const Card card = CardOf(st.deviceCode);
  if (card == Card::kSpeaker) return kSoundDone;
  if (card == Card::kOwnParameters) {
    DriverCall call;
    // The value ends with a byte 0, which the string keeps after its characters.
    call.data = std::span(reinterpret_cast<const uint8_t*>(st.cardParameters.c_str()),
                          st.cardParameters.size() + 1);
    if (int16_t status = static_cast<int16_t>(st.driver->Call(platform::kDriverParameters, call))) {
      return status;
    }
  }
  if (card == Card::kPortAndLine || card == Card::kFull) {
    CallDriver(st, platform::kDriverBasePort, st.basePort);
    CallDriver(st, platform::kDriverInterrupt, st.interruptLine);
    if (card == Card::kFull) CallDriver(st, platform::kDriverDmaChannel, st.dmaChannel);
  }
  if (int16_t status = CallDriver(st, platform::kDriverInitialise)) return status;
  DriverCall call;
  call.busy = &st.driverBusy;
  st.driver->Call(platform::kDriverBusyWord, call);
  return kSoundDone;
}

int16_t Start(Game& g) {
  SoundState& st = g.dev.sound;
  st.started = false;
  st.driver.reset();
  std::string driverPath;
  int16_t status = ReadSoundSettings(g, driverPath);
  if (status == kSoundDone) status = LoadClips(g);
  if (status == kSoundDone) status = LoadDriver(g, driverPath);
  if (status == kSoundDone) status = SetUpDriver(st);
  st.started = status == kSoundDone;
  return status;
}

// Clip k starts at the offset header word k gives, counted from the end of the header.
// The driver is shown the buffer from there on and no further; a word that points
// beyond the buffer gives it nothing to play.
std::span<const uint8_t> ClipData(const SoundState& st, int clip) {
  const std::vector<uint8_t>& b = st.soundBuffer;
  const size_t at = kClipHeaderBytes + (b[2 * clip] | b[2 * clip + 1] << 8);
  if (at >= b.size()) return {};
  return std::span(b).subspan(at);
}

void WaitWhileBusy(SoundState& st) {
  while (st.driverBusy != 0) st.driver->Service(kBusyWaitStep);
}

bool Silent(const SoundState& st) {
  return !st.started || st.deviceCode == ' ';
}

int16_t Play(Game& g, int sound) {
  SoundState& st = g.dev.sound;
  if (Silent(st)) return kSoundNoDevice;
  // What was drawn before the sound is seen before it is heard.
  g.p.Present();
  uint16_t ax = 0;
  for (int clip : kSoundClips[sound]) {
    DriverCall call;
    call.ax = st.speed;
    call.data = ClipData(st, clip);
    ax = st.driver->Call(platform::kDriverPlay, call);
    WaitWhileBusy(st);
  }
  if (st.deviceCode == '0' && sound >= 5 && sound <= 7) {
    g.p.console.Write("\a");
    return kSoundDone;
  }
  return static_cast<int16_t>(ax);
}

int16_t Stop(SoundState& st) {
  if (Silent(st)) return kSoundNoDevice;
  if (CardOf(st.deviceCode) == Card::kSpeaker) return kSoundDone;
  return CallDriver(st, platform::kDriverStop);
}

}  // namespace

void SoundRequest(Game& g, int16_t& request) {
  const int code = request & 0xFF;
  if (code == kStartSound) {
    request = Start(g);
  } else if (code < kStopSound) {
    request = Play(g, code);
  } else if (code == kStopSound) {
    request = Stop(g.dev.sound);
  } else {
    request = kSoundBadRequest;
  }
}

int16_t PlaySound(Game& g, int16_t number) {
  SoundRequest(g, number);
  return number;
}

}  // namespace morvant
