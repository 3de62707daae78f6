// SPDX-License-Identifier: GPL-3.0-or-later
// Test fixtures for the schematic pictures: a temporary game directory, picture files
// whose every byte tells where in the schematic it belongs, and readers for the working
// area and the window.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/devices/pictures.h"
#include "game/game.h"
#include "tests/unit/support/scratch_directory.h"

namespace morvant::testing {

// Makes a fresh directory the current one for the test's lifetime.
class TempDir {
 public:
  TempDir() : previous_(std::filesystem::current_path()) {
    path_ = testkit::MakeScratchDirectory();
    std::filesystem::current_path(path_);
  }
  ~TempDir() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  static void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// The byte of plane k (intensity, red, green, blue) at a line and an absolute byte column
// (0..479) of the whole schematic: distinct enough that a byte from the wrong page, line
// or plane shows.
inline uint8_t SchematicByte(int k, int line, int column) {
  return static_cast<uint8_t>(column * 7 + line * 3 + k * 85 + (column / 20) * 11);
}

// MORVANT.PS<number>: the 240 columns from page 6 * (number - 1) on.
inline std::vector<uint8_t> PictureFile(int number) {
  std::vector<uint8_t> bytes;
  bytes.reserve(4 * kPictureBufferBytes);
  const int first = 120 * (number - 1);
  for (int k = 0; k < 4; ++k)
    for (int line = 0; line < kSchematicLines; ++line)
      for (int c = 0; c < kPictureBytesPerLine; ++c)
        bytes.push_back(SchematicByte(k, line, first + c));
  return bytes;
}

inline void WritePictureFiles() {
  for (int n = 1; n <= 3; ++n) TempDir::Write("MORVANT.PS" + std::to_string(n), PictureFile(n));
}

inline uint8_t WorkByte(const Game& g, int k, int line, int column) {
  return g.p.video.plane[FilePlane(k)][kWorkOffset + line * kWorkBytesPerLine + column];
}

inline uint8_t ScreenByte(const Game& g, int k, int line, int column) {
  return g.p.video.plane[FilePlane(k)][line * 80 + column];
}

}  // namespace morvant::testing
