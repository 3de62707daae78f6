// SPDX-License-Identifier: GPL-3.0-or-later
// The run options that setup asks for and writes into MORVANT.INI, each held as the
// exact text of its value, and the checks that keep every value one the game accepts.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Files;
}

namespace morvant::setup {

struct RunOptions {
  std::string pointingDevice = "MOUSE";       // PDEVICE=
  std::string soundDevice = "3";              // SDEVICE=: its first character is the device
  std::string driverPath;                     // SDRVPATH=: a driver file in this directory
  std::string cardParameters = "A220 I5 D1";  // SBPARMS=
  std::string maxCars = "4";                  // MAXCARS=
  std::string ackMode = "KEY";                // MSGACK=
  std::string scrollMargin = "2";             // SCRNSCRL=
  std::string clock = "ON";                   // CLOCK=
  std::string speed = "30";                   // SPEED=
  std::string crew;                           // CREW=
};

// Each check takes an answer (or a value from an existing file) and gives the value to
// write, or nothing when the game would not accept it. Letters may come in either case.
std::optional<std::string> CheckPointingDevice(std::string_view answer);
std::optional<std::string> CheckMaxCars(std::string_view answer);
std::optional<std::string> CheckAckMode(std::string_view answer);
std::optional<std::string> CheckScrollMargin(std::string_view answer);
std::optional<std::string> CheckClock(std::string_view answer);
std::optional<std::string> CheckSpeed(std::string_view answer);
std::optional<std::string> CheckCrew(std::string_view answer);
// The card parameters for a sound device: the letters the game looks up for it must be
// there, each where the game's search finds it.
std::optional<std::string> CheckCardParameters(std::string_view answer, char device);

// The delay the game derives from a SPEED value of 0 or more: INT(s * s * s / 9000).
long SpeedDelay(long speed);

// What an existing settings file holds for the keys setup writes (IPATH= aside), each
// value as it stands. The file is read as the game reads it, by the shared reader of
// platform/settings_file.h: any line end, a last line without one, a trailing ^Z; of a
// key given twice the later line counts, as in the game. A line too long to keep is
// left out and named in `tooLong`.
struct FileSettings {
  std::map<std::string, std::string, std::less<>> values;  // by key, "=" included
  std::vector<std::string> tooLong;                          // keys, "=" included
  const std::string* Find(std::string_view key) const;
};
FileSettings ReadFileSettings(const platform::Files& files, std::string_view name);
FileSettings FileSettingsOf(std::string_view text);

// Takes every value of the file into `options`: one that setup's check accepts in the
// form setup writes it, any other exactly as it stands, never a default in its place.
// Gives those kept as they stand, as "KEY=value" lines, for the player to be told. The
// sound device and driver are settled by the caller, who knows the driver files.
std::vector<std::string> TakeSettings(const FileSettings& file, RunOptions& options);

// The settings file: the installation directory on the first line, then the sound keys
// (the sound routine only looks for them in the file's first 255 bytes), then the game's
// run options, every line ended by CR LF. A directory that would push the sound keys
// out of reach, or that holds a line end or one of their keys, is written as ".".
std::string FormatSettings(const RunOptions& options, const std::string& installDir);

}  // namespace morvant::setup
