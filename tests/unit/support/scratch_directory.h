// SPDX-License-Identifier: GPL-3.0-or-later
// A new directory of its own under the system's temporary one, on every system the tests
// run on (mkdtemp is POSIX only).
#pragma once
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace morvant::testkit {

inline std::filesystem::path MakeScratchDirectory() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    std::string name = "morvant-";
    for (int i = 0; i < 10; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    std::error_code ec;
    // create_directory is false for a name already there: someone else's, never reused.
    if (std::filesystem::create_directory(base / name, ec)) return base / name;
    if (ec) throw std::filesystem::filesystem_error("scratch directory", base / name, ec);
  }
}

}  // namespace morvant::testkit
