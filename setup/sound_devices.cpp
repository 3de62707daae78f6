// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/sound_devices.h"

#include <algorithm>
#include <cctype>

#include "platform/files.h"

namespace morvant::setup {
namespace {

// A blank as the device means no sound; the rest of the value is only for the reader.
constexpr SoundDevice kDevices[] = {
    {'N', " NONE", "PC", "no sound", false},
    {'1', "1", "PC", "PC speaker", false},
    {'0', "0", "PC", "PC speaker, and the console bell on rule violations", false},
    {'3', "3", "CT", "Sound Blaster: port, interrupt and DMA channel", true},
    {'2', "2", "CT", "Sound Blaster: port and interrupt", true},
    {'4', "4", "CT", "Sound Blaster: parameters handed to the driver as written", true},
    {'5', "5", "GE", "other sound card", false},
};

}  // namespace

// A view of the constant table, valid for the whole run, as are the pointers the two lookups
// return.
std::span<const SoundDevice> SoundDevices() {
  return kDevices;
}

const SoundDevice* DeviceForValue(std::string_view value) {
  if (value.empty()) return nullptr;
  // " NONE" begins with a blank and so becomes the answer N. Later characters are ignored, so "3
  // xyz" finds device 3.
  const char code = value[0] == ' ' ? 'N' : value[0];
  return DeviceForAnswer(std::string_view(&code, 1));
}

const SoundDevice* DeviceForAnswer(std::string_view answer) {
  // Unlike a file value, an answer must be exactly one character; "33" finds nothing.
  if (answer.size() != 1) return nullptr;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
  for (const SoundDevice& d : kDevices) {
    if (d.answer == c) return &d;
  }
  return nullptr;
}

bool DriverServes(const std::string& name, std::string_view signature) {
  // Separators are refused so that the name stays a plain file name, and line ends because it is
  // written as one settings line.
  if (name.empty() || name.size() > kDriverPathRoom ||
      name.find_first_of("/\\\r\n") != std::string::npos) {
    return false;
  }
  // Through the platform's files, which find a driver wherever the game's files are.
  const auto bytes = platform::Files{}.ReadStart(name, kDriverSizeLimit + 1);
  // One byte more than the limit was asked for, so a file of 18600 bytes passes and a larger one
  // shows itself. At least 5 bytes are needed before bytes 3 and 4 are looked at.
  if (!bytes || bytes->size() > kDriverSizeLimit || bytes->size() < 5) return false;
  return std::string_view(reinterpret_cast<const char*>(bytes->data()) + 3, 2) == signature;
}

std::vector<std::string> DriversFor(std::string_view signature) {
  std::vector<std::string> names = platform::Files{}.Find("*.DRV");
  std::sort(names.begin(), names.end());
  // Every candidate is opened and read here; removal keeps the sorted order, and the list may end
  // up empty.
  std::erase_if(names, [&](const std::string& n) { return !DriverServes(n, signature); });
  return names;
}

}  // namespace morvant::setup
