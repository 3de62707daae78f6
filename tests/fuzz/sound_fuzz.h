// SPDX-License-Identifier: GPL-3.0-or-later
// The sound routine's three readers share one set-up: the settings, the clips and the
// driver file of a sound device, all from the shipped files but the one being fuzzed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_dir.h"
#include "fuzz_game.h"
#include "game/devices/sound.h"
#include "outcome.h"

namespace morvant::fuzz {

// Settings for a card, for the speaker and for the other card, each with its driver.
constexpr const char* kSoundSettings[] = {
    "SDEVICE=3\r\nSDRVPATH=CTVOICE.DRV\r\nSPEED=30\r\nSBPARMS=A220 I5 D1\r\n",
    "SDEVICE=1\r\nSDRVPATH=PCVOICE.DRV\r\nSPEED=30\r\n",
    "SDEVICE=5\r\nSDRVPATH=GEVOICE.DRV\r\n",
};

// The shipped clips and driver files, copied into the scratch directory once.
inline void InstallSoundFiles() {
  static const bool installed = [] {
    EnterScratchDir();
    for (const char* f : {"MORVANT.FSD", "CTVOICE.DRV", "PCVOICE.DRV", "GEVOICE.DRV"}) {
      std::filesystem::copy_file(std::filesystem::path(MORVANT_DIST) / f, f,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    return true;
  }();
  (void)installed;
}

// Starts the sound from the files as they stand (the settings for a card, or `settings`
// of kSoundSettings), plays every sound (or, with `everySound` false, one) and stops.
inline void RunSound(const std::string& fuzzedFile, const uint8_t* data, size_t size,
                     int settings = 0, bool everySound = true) {
  InstallSoundFiles();
  if (fuzzedFile != "MORVANT.INI") {
    const std::string text = kSoundSettings[settings];
    WriteInput("MORVANT.INI", reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  WriteInput(fuzzedFile, data, size);
  // In the text mode: the waits for the driver would show the screen, the same blank one
  // for every input, and the sound never looks at it.
  const MachineForInput input(platform::kModeText, true);
  FuzzMachine& m = *input;
  Game& g = *m.game;
  int16_t request = 0;
  SoundRequest(g, request);
  for (int16_t sound = 1; sound <= (everySound ? 9 : 1); ++sound) PlaySound(g, sound);
  PlaySound(g, 10);
  ReportOutcome(m, static_cast<uint16_t>(request));
}

}  // namespace morvant::fuzz
