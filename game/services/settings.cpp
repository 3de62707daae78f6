// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/services/settings.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/devices/progress_dot.h"
#include "game/devices/sound.h"
#include "game/exit_codes.h"
#include "game/layout/layout_roles.h"
#include "game/numbers.h"
#include "game/services/crew_id.h"
#include "platform/settings_file.h"

namespace morvant {

namespace {

constexpr const char* kSettingsFile = "MORVANT.INI";

// The keys the game itself reads, in the order a line is tested against them. The sound
// device is only counted here; the sound routine reads it for itself.
enum Key { kPDevice, kSDevice, kMaxCars, kMsgAck, kScrnScrl, kClock, kSpeed, kCrew, kKeyCount };
constexpr std::array<std::string_view, kKeyCount> kKeys{
    "PDEVICE=", "SDEVICE=", "MAXCARS=", "MSGACK=", "SCRNSCRL=", "CLOCK=", "SPEED=", "CREW="};

bool StoreNumber(std::string_view value, int16_t& into) {
  const auto number = DecimalValue(value);
  if (number) into = *number;
  return number.has_value();
}

// Stores one recognised setting; false when a number in it does not fit in 16 bits.
bool StoreSetting(SharedState& s, int key, const std::string& value, std::string& msgAck) {
  switch (key) {
    case kPDevice:
      s.pointingDevice = value;
      return true;
    case kSDevice:
      return true;
    case kMaxCars:
      return StoreNumber(value, s.maxCars);
    case kMsgAck:
      msgAck = value;
      return true;
    case kScrnScrl:
      return StoreNumber(value, s.scrollMargin);
    case kClock:
      s.clockSetting = value;
      return true;
    case kSpeed:
      return StoreNumber(value, s.speedDelay);  // the speed itself, for now
    case kCrew:
      s.crewId = HeldCrewId(value);  // shown from the first frame, so held at once
      return true;
  }
  return true;
}

int KeyOf(std::string_view keyWithEquals) {
  for (int k = 0; k < kKeyCount; ++k) {
    if (kKeys[k] == keyWithEquals) return k;
  }
  return -1;
}

// Reads the file into the settings; false when it is missing or malformed. Every line must
// hold an "=", and exactly eight lines must carry keys the game reads (a key given twice
// counts twice); a line too long to hold is a fault too. The file is read a piece at a
// time and given up at its first fault, so that no file, however large, costs more than a
// piece and a line.
bool ReadSettingsFile(Game& g, std::string& msgAck) {
  int recognised = 0;
  bool valid = true;
  const auto read = platform::ReadSettingLines(
      g.p.files, kSettingsFile, [&](const platform::SettingLine& line) {
        if (!line.hasEquals || !line.whole) return valid = false;
        const int key = KeyOf(line.key);
        if (key < 0) return true;
        if (!StoreSetting(g.s, key, std::string(line.value), msgAck)) return valid = false;
        if (++recognised > kKeyCount) return valid = false;  // a ninth already decides it
        return true;
      });
  return read == platform::SettingsRead::kRead && valid && recognised == kKeyCount;
}

bool SettingsInRange(SharedState& s) {
  if (s.scrollMargin < 0 || s.scrollMargin > 3) return false;
  if (s.maxCars < 1 || s.maxCars > 8) return false;
  if (s.clockSetting == "ON") {
    s.clockOn = -1;
  } else if (s.clockSetting == "OFF") {
    s.clockOn = 0;
  } else {
    return false;
  }
  return s.pointingDevice == "MOUSE" || s.pointingDevice == "NONE";
}

bool SetMsgAckMode(SharedState& s, const std::string& msgAck) {
  if (msgAck == "KEY") {
    s.msgAckMode = 0;
  } else if (msgAck == "NONE") {
    s.msgAckMode = -1;
  } else if (!StoreNumber(msgAck, s.msgAckMode)) {
    return false;
  }
  return s.msgAckMode >= -1 && s.msgAckMode <= 5;
}

// The pause count grows with the cube of the speed; a delay beyond 16 bits is no file
// error (the value passed its checks) but one the program cannot go on with.
bool SetSpeedDelay(SharedState& s) {
  const double speed = s.speedDelay;
  const double delay = std::floor(speed * speed * speed / 9000.0);
  if (delay < INT16_MIN || delay > INT16_MAX) return false;
  s.speedDelay = static_cast<int16_t>(delay);
  return true;
}

void SetLayoutConstants(SharedState& s) {
  s.scrollMax = roles::kScrollMax;
  s.pageMax = roles::kPageMax;
  s.passRoute1From = roles::kPassRoute1.first;
  s.passRoute1To = roles::kPassRoute1.last;
  s.passRoute2From = roles::kPassRoute2.first;
  s.passRoute2To = roles::kPassRoute2.last;
  s.dispatchSegA = roles::kDispatchSegA;
  s.dispatchSegB = roles::kDispatchSegB;
  s.mainFrom = roles::kMainToClear.first;
  s.mainTo = roles::kMainToClear.last;
  s.misRecordCount = roles::kDrawnRecords;
}

}  // namespace

void ReadSettings(Game& g) {
  SharedState& s = g.s;
  s.progressX = 457;
  s.progressY = 453;
  s.dirCodeRight = 1;
  s.dirCodeLeft = 2;
  s.overviewBarY = 151;
  DrawProgressDot(g);

  std::string msgAck;
  if (!ReadSettingsFile(g, msgAck) || !SettingsInRange(s) || !SetMsgAckMode(s, msgAck)) {
    s.exitCode = exit_code::kBadSettings;
    return;
  }
  if (!SetSpeedDelay(s)) {
    s.exitCode = exit_code::kProgramError;
    return;
  }
  DrawProgressDot(g);

  int16_t sound = kStartSound;
  SoundRequest(g, sound);
  if (sound > 0) {
    s.exitCode = exit_code::kSoundDriver;
    return;
  }

  SetLayoutConstants(s);
  s.exitCode = 0;
}

}  // namespace morvant
