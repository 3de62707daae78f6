// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/setup_program.h"

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <system_error>

#include "game/exit_codes.h"
#include "platform/files.h"
#include "platform/outside_text.h"
#include "platform/platform.h"
#include "setup/dialogue.h"
#include "setup/options_screen.h"
#include "setup/run_options.h"
#include "setup/sound_devices.h"

namespace morvant::setup {
namespace {

constexpr char kSettingsFile[] = "MORVANT.INI";

// The values of the existing file; the player is told of each one setup keeps without
// knowing it, so that nothing changes unseen.
RunOptions CurrentOptions(const platform::Files& files, std::ostream& err) {
  RunOptions options;
  const FileSettings file = ReadFileSettings(files, kSettingsFile);
  for (const std::string& line : TakeSettings(file, options)) {
    err << "MORVANT.SUP: kept as it stands, a value setup does not know: " << platform::Quoted(line)
        << "\n";
  }
  for (const std::string& key : file.tooLong) {
    err << "MORVANT.SUP: the line of " << platform::Quoted(key)
        << " is too long to keep; it is left out.\n";
  }
  if (const std::string* device = file.Find("SDEVICE=")) {
    const SoundDevice* d = DeviceForValue(*device);
    options.soundDevice = d ? std::string(d->value) : *device;
  }
  if (const std::string* driver = file.Find("SDRVPATH=")) options.driverPath = *driver;
  return options;
}

std::string InstallDirectory() {
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::current_path(ec);
  return ec ? "." : dir.string();
}

// The values to start from, made to fit the driver files that are installed.
RunOptions StartingOptions(const platform::Files& files, std::ostream& err) {
  RunOptions options = CurrentOptions(files, err);
  if (!SettleSound(options)) {
    err << "MORVANT.SUP: no sound driver file (*.DRV) is installed; the game cannot start "
           "its sound.\n";
  }
  return options;
}

bool Save(platform::Files& files, const RunOptions& options, std::ostream& err) {
  const std::string text = FormatSettings(options, InstallDirectory());
  if (files.Write(kSettingsFile, std::vector<uint8_t>(text.begin(), text.end()))) return true;
  err << "MORVANT.SUP: cannot write " << kSettingsFile << " in this directory.\n";
  return false;
}

}  // namespace

int SetupMain(std::istream& in, std::ostream& out, std::ostream& err, bool interactive) {
  platform::Files files;
  RunOptions options = StartingOptions(files, err);
  if (interactive) {
    Dialogue dialogue(in, out);
    AskRunOptions(dialogue, options);
  }
  if (!Save(files, options, err)) return kCannotWrite;
  if (interactive) out << "\nThe run options are saved in " << kSettingsFile << ".\n";
  return exit_code::kStartGame;
}

int SetupOnScreen(platform::Platform& p, std::ostream& err) {
  RunOptions options = StartingOptions(p.files, err);
  p.SetMode(platform::kModeText);
  EditOnScreen(p, options);        // Esc gives the options back as they were
  p.SetMode(platform::kModeText);  // the screen left clean, as the terminal form leaves it
  return Save(p.files, options, err) ? exit_code::kStartGame : kCannotWrite;
}

}  // namespace morvant::setup
