// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assets/files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace assets {

// Reads and writes whole files in binary mode, so that no line ends are translated; ReadBytes goes
// through ReadText and fails as it does.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  const std::string text = ReadText(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in its failed state, so this one test covers opening and
  // writing.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace assets
