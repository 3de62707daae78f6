// SPDX-License-Identifier: GPL-3.0-or-later
// The sound devices setup offers, and the driver files in the installation that serve
// them. A driver file is known by its signature, the two characters at bytes 3 and 4.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvant::setup {

struct SoundDevice {
  char answer;             // what the player types
  std::string_view value;  // SDEVICE=: the game takes its first character as the device
  std::string_view signature;
  std::string_view label;
  bool usesCard;  // needs the card parameters SBPARMS=
};

std::span<const SoundDevice> SoundDevices();
// The device of an SDEVICE= value or of an answer; nothing when setup does not offer it.
const SoundDevice* DeviceForValue(std::string_view value);
const SoundDevice* DeviceForAnswer(std::string_view answer);

constexpr size_t kDriverPathRoom = 31;
constexpr size_t kDriverSizeLimit = 18600;

// The driver files of the current directory (*.DRV, any case) with this signature, in
// name order.
std::vector<std::string> DriversFor(std::string_view signature);
// Whether `name` is a driver file the game will load for this signature.
bool DriverServes(const std::string& name, std::string_view signature);

}  // namespace morvant::setup
