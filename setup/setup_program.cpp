#include "setup/setup_program.h"

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <system_error>

#include "platform/files.h"
#include "setup/dialogue.h"
#include "setup/run_options.h"
#include "setup/sound_devices.h"

namespace morvant::setup {
namespace {

constexpr char kSettingsFile[] = "MORVANT.INI";

RunOptions CurrentOptions(const platform::Files& files) {
  RunOptions options;
  const auto data = files.Read(kSettingsFile);
  if (!data) return options;
  const std::string text(data->begin(), data->end());
  TakeSettings(text, options);
  if (const auto device = SettingValue(text, "SDEVICE=")) {
    if (const SoundDevice* d = DeviceForValue(*device)) options.soundDevice = d->value;
  }
  if (const auto driver = SettingValue(text, "SDRVPATH=")) options.driverPath = *driver;
  return options;
}

std::string InstallDirectory() {
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::current_path(ec);
  return ec ? "." : dir.string();
}

}  // namespace

int SetupMain(std::istream& in, std::ostream& out, std::ostream& err, bool interactive) {
  platform::Files files;
  RunOptions options = CurrentOptions(files);
  if (!SettleSound(options)) {
    err << "MORVANT.SUP: no sound driver file (*.DRV) is installed; the game cannot start "
           "its sound.\n";
  }
  if (interactive) {
    Dialogue dialogue(in, out);
    AskRunOptions(dialogue, options);
  }
  const std::string text = FormatSettings(options, InstallDirectory());
  if (!files.Write(kSettingsFile, std::vector<uint8_t>(text.begin(), text.end()))) {
    err << "MORVANT.SUP: cannot write " << kSettingsFile << " in this directory.\n";
    return kCannotWrite;
  }
  if (interactive) out << "\nThe run options are saved in " << kSettingsFile << ".\n";
  return kStartGame;
}

}  // namespace morvant::setup
