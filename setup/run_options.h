// The run options that setup asks for and writes into MORVANT.INI, each held as the
// exact text of its value, and the checks that keep every value one the game accepts.
#pragma once
#include <optional>
#include <string>
#include <string_view>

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

// Takes from an existing settings file every value that passes its check; the rest keep
// what `options` held. Sound device and driver are checked by the caller, who knows the
// driver files.
void TakeSettings(std::string_view fileText, RunOptions& options);

// The settings file: the installation directory on the first line, then the sound keys
// (the sound routine only looks for them in the file's first 255 bytes), then the game's
// run options, every line ended by CR LF. A directory that would push the sound keys
// out of reach, or that holds a line end or one of their keys, is written as ".".
std::string FormatSettings(const RunOptions& options, const std::string& installDir);

// The value of `key` (with its "=") on a line of `fileText`, if any line starts with it.
std::optional<std::string> SettingValue(std::string_view fileText, std::string_view key);

}  // namespace morvant::setup
