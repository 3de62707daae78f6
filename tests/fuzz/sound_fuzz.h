// The sound routine's three readers share one set-up: the settings, the clips and the
// driver file of a sound card, all from the shipped files but the one being fuzzed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_dir.h"
#include "fuzz_game.h"
#include "game/devices/sound.h"

namespace morvant::fuzz {

constexpr char kSoundSettings[] =
    "SDEVICE=3\r\nSDRVPATH=CTVOICE.DRV\r\nSPEED=30\r\nSBPARMS=A220 I5 D1\r\n";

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

// Starts the sound from the files as they stand, plays every sound and stops.
inline void RunSound(const std::string& fuzzedFile, const uint8_t* data, size_t size) {
  InstallSoundFiles();
  const bool settingsFuzzed = fuzzedFile == "MORVANT.INI";
  if (!settingsFuzzed) {
    WriteInput("MORVANT.INI", reinterpret_cast<const uint8_t*>(kSoundSettings),
               sizeof kSoundSettings - 1);
  }
  WriteInput(fuzzedFile, data, size);
  Game& g = FreshGame();
  int16_t request = 0;
  SoundRequest(g, request);
  for (int16_t sound = 1; sound <= 9; ++sound) PlaySound(g, sound);
  PlaySound(g, 10);
}

}  // namespace morvant::fuzz
