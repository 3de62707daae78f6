// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/run_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "platform/settings_file.h"

namespace morvant::setup {
namespace {

// Turns settings text into run options and back again. Both readers pass their lines to one
// collector, which fills a map by key; TakeSettings then puts the values through their checks and
// stores the tidied form, or the raw text where a check refuses. The checks share a few small
// parsers and answer a refusal with an empty optional. FormatSettings writes the fields in a fixed
// order, and a second time with "." as the directory when the sound keys could not be found
// otherwise. Nothing is remembered between calls.
constexpr size_t kSoundKeyReach = 255;  // the sound routine looks at offsets 0..254
constexpr std::array<std::string_view, 4> kSoundKeys = {
    "SDEVICE=", "SDRVPATH=", "SPEED=", "SBPARMS="};
constexpr size_t kCardParametersRoom = 29;
constexpr size_t kCardLetterReach = 21;  // the sound routine looks for a letter this far
// 665 cubed is 294079625, which over 9000 gives 32675; 666 would give 32823, past the signed
// 16-bit limit of 32767.
constexpr long kSpeedMax = 665;          // the largest whose delay fits in 16 bits
constexpr size_t kCrewLength = 8;

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// Empty text is refused here, because all_of alone would accept it; a lone "-" therefore fails in
// PlainNumber.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

// A whole number (an optional minus and digits) within [low, high].
std::optional<long> PlainNumber(std::string_view text, long low, long high) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string_view digits = text.substr(negative ? 1 : 0);
  // Six digits at most, leading zeros counted, so from_chars cannot overflow a long and its result
  // needs no check. "0000004" is refused although its value is small.
  if (!AllDigits(digits) || digits.size() > 6) return std::nullopt;
  long value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Written without leading zeros or sign, as the game and the sound routine read it best.
std::optional<std::string> NumberIn(std::string_view answer, long low, long high) {
  // Going through the number gives one spelling per value: "03" becomes "3" and "-0" becomes "0".
  const auto value = PlainNumber(answer, low, high);
  if (!value) return std::nullopt;
  return std::to_string(*value);
}

// The words must be given in capitals, since only the answer is raised before comparing; the
// capital form is what is returned.
std::optional<std::string> OneOf(std::string_view answer,
                                 std::initializer_list<std::string_view> words) {
  const std::string upper = Upper(answer);
  for (std::string_view w : words) {
    if (upper == w) return upper;
  }
  return std::nullopt;
}

// One item of the card parameters: a letter and its value, as the Sound Blaster
// convention writes them (A220 I5 D1 H5 P330 T6).
bool ItemWellFormed(std::string_view item) {
  // A capital letter and one to four characters after it. The caller has already raised the text,
  // and an empty item, left by a doubled or outer blank, fails here.
  if (item.size() < 2 || item.size() > 5 || !std::isupper(static_cast<unsigned char>(item[0]))) {
    return false;
  }
  const std::string_view value = item.substr(1);
  switch (item[0]) {
    case 'A':  // the base port, read as two hexadecimal digits and a zero
      return value.size() == 3 && AllDigits(value);
    case 'I':
      return PlainNumber(value, 2, 15).has_value();
    case 'D':
      return PlainNumber(value, 0, 7).has_value();
    default:
      return std::all_of(value.begin(), value.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
  }
}

// The game finds a letter by its first occurrence anywhere in the value, so the first
// one must begin its own item and lie within reach.
bool LetterFound(std::string_view text, char letter) {
  // In "P3A0 A220" the first A is inside the P item, so the A item after it does not count and the
  // answer is false.
  const size_t at = text.find(letter);
  return at != std::string_view::npos && at < kCardLetterReach && (at == 0 || text[at - 1] == ' ');
}

// The keys setup writes and so takes from an old file; IPATH= is always written anew.
constexpr std::array<std::string_view, 10> kTakenKeys = {
    "SDEVICE=", "SDRVPATH=", "SBPARMS=", "SPEED=", "PDEVICE=",
    "MAXCARS=", "MSGACK=",   "SCRNSCRL=", "CLOCK=", "CREW="};

bool Taken(std::string_view key) {
  return std::find(kTakenKeys.begin(), kTakenKeys.end(), key) != kTakenKeys.end();
}

// The visitor holds a reference to `file`, which must outlive the reading. It returns true for
// skipped lines too, so that reading goes on to the end and later lines can replace earlier ones.
platform::SettingLineSplitter::Visit Collect(FileSettings& file) {
  return [&file](const platform::SettingLine& line) {
    if (!line.hasEquals || !Taken(line.key)) return true;
    if (line.whole) {
      file.values[std::string(line.key)] = std::string(line.value);
    } else {
      // An earlier value of the same key goes as well: the overlong line came later, and the old
      // value must not stand in for it.
      if (const auto it = file.values.find(line.key); it != file.values.end()) {
        file.values.erase(it);
      }
      file.tooLong.emplace_back(line.key);
    }
    return true;
  };
}

}  // namespace

std::optional<std::string> CheckPointingDevice(std::string_view answer) {
  return OneOf(answer, {"MOUSE", "NONE"});
}

std::optional<std::string> CheckMaxCars(std::string_view answer) {
  return NumberIn(answer, 1, 8);
}

std::optional<std::string> CheckAckMode(std::string_view answer) {
  // The words are tried first because NumberIn would refuse them; -1 is the one negative number
  // let through.
  if (auto word = OneOf(answer, {"KEY", "NONE"})) return word;
  return NumberIn(answer, -1, 5);
}

std::optional<std::string> CheckScrollMargin(std::string_view answer) {
  return NumberIn(answer, 0, 3);
}

std::optional<std::string> CheckClock(std::string_view answer) {
  return OneOf(answer, {"ON", "OFF"});
}

std::optional<std::string> CheckSpeed(std::string_view answer) {
  return NumberIn(answer, 0, kSpeedMax);
}

// An empty name passes, since all_of holds for no characters, and comes back as an empty string,
// not as a refusal. "joe-7" becomes "JOE-7".
std::optional<std::string> CheckCrew(std::string_view answer) {
  const std::string crew = Upper(answer);
  const bool valid =
      crew.size() <= kCrewLength && std::all_of(crew.begin(), crew.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
      });
  if (!valid) return std::nullopt;
  return crew;
}

std::optional<std::string> CheckCardParameters(std::string_view answer, char device) {
  const std::string text = Upper(answer);
  if (text.empty() || text.size() > kCardParametersRoom) return std::nullopt;
  size_t start = 0;
  // The bound is <= so that a trailing blank is caught: after "A220 " start equals the size, the
  // item is empty and the text is refused. Without a further blank, end is the size and the next
  // start ends the loop.
  while (start <= text.size()) {
    const size_t end = std::min(text.find(' ', start), text.size());
    if (!ItemWellFormed(std::string_view(text).substr(start, end - start))) return std::nullopt;
    start = end + 1;
  }
  // Other devices need no letters, so for them only the form of the items is checked.
  std::string_view needed;
  if (device == '2') needed = "IA";
  if (device == '3') needed = "IAD";
  for (char letter : needed) {
    if (!LetterFound(text, letter)) return std::nullopt;
  }
  return text;
}

long SpeedDelay(long speed) {
  // Whole-number division drops the fraction: 30 gives 27000 / 9000 = 3, while 20 gives 0.
  // CheckSpeed's limit keeps the cube within 32 bits.
  return speed * speed * speed / 9000;
}

// Null means the key is absent; a key with nothing after "=" gives a pointer to an empty string.
// The pointer lasts only as long as the map entry.
const std::string* FileSettings::Find(std::string_view key) const {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : &it->second;
}

FileSettings ReadFileSettings(const platform::Files& files, std::string_view name) {
  FileSettings file;
  platform::ReadSettingLines(files, name, Collect(file));
  return file;
}

FileSettings FileSettingsOf(std::string_view text) {
  FileSettings file;
  platform::ReadSettingLines(text, Collect(file));
  return file;
}

std::vector<std::string> TakeSettings(const FileSettings& file, RunOptions& options) {
  struct Item {
    std::string_view key;
    std::string RunOptions::*field;
    std::optional<std::string> (*check)(std::string_view);
  };
  // Card parameters are checked for any device, so that they are kept for a later change
  // back to the card.
  static constexpr Item kItems[] = {
      {"PDEVICE=", &RunOptions::pointingDevice, CheckPointingDevice},
      {"MAXCARS=", &RunOptions::maxCars, CheckMaxCars},
      {"MSGACK=", &RunOptions::ackMode, CheckAckMode},
      {"SCRNSCRL=", &RunOptions::scrollMargin, CheckScrollMargin},
      {"CLOCK=", &RunOptions::clock, CheckClock},
      {"SPEED=", &RunOptions::speed, CheckSpeed},
      {"CREW=", &RunOptions::crew, CheckCrew},
      {"SBPARMS=", &RunOptions::cardParameters,
       [](std::string_view v) { return CheckCardParameters(v, '4'); }},
  };
  std::vector<std::string> keptAsTheyStand;
  for (const Item& item : kItems) {
    const std::string* value = file.Find(item.key);
    // A key missing from the file leaves the field as the caller passed it in.
    if (value == nullptr) continue;
    const auto checked = item.check(*value);
    // "mouse" is stored as "MOUSE", but a MAXCARS= value of "9" fails its check, stays "9" and is
    // reported as "MAXCARS=9".
    options.*item.field = checked.value_or(*value);
    if (!checked) keptAsTheyStand.push_back(std::string(item.key) + *value);
  }
  return keptAsTheyStand;
}

namespace {

std::string Lines(const RunOptions& o, const std::string& installDir) {
  // The order matters: the sound keys follow the directory directly, so that the other options
  // cannot push them out of reach. The pairs hold references, so no value is copied.
  const std::pair<std::string_view, const std::string&> lines[] = {
      {"IPATH=", installDir},
      {"SDEVICE=", o.soundDevice},
      {"SDRVPATH=", o.driverPath},
      {"SBPARMS=", o.cardParameters},
      {"SPEED=", o.speed},
      {"PDEVICE=", o.pointingDevice},
      {"MAXCARS=", o.maxCars},
      {"MSGACK=", o.ackMode},
      {"SCRNSCRL=", o.scrollMargin},
      {"CLOCK=", o.clock},
      {"CREW=", o.crew},
  };
  std::string text;
  for (const auto& [key, value] : lines) text.append(key).append(value).append("\r\n");
  return text;
}

bool SoundKeysInReach(const std::string& text, const std::string& installDir) {
  for (std::string_view key : kSoundKeys) {
    // A key inside the directory would be found before the real one, as IPATH= comes first.
    if (installDir.find(key) != std::string::npos) return false;
    // With the default values and no driver path, SPEED= begins at 50 plus the directory's length:
    // 204 characters put it at 254, in reach, and 205 put it at 255, out of reach.
    if (text.find(key) >= kSoundKeyReach) return false;
  }
  return installDir.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

std::string FormatSettings(const RunOptions& options, const std::string& installDir) {
  std::string text = Lines(options, installDir);
  if (SoundKeysInReach(text, installDir)) return text;
  return Lines(options, ".");
}

}  // namespace morvant::setup
