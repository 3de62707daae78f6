// SPDX-License-Identifier: GPL-3.0-or-later
// What a plain name and a DOS wildcard are, and a file's first bytes read through its
// pieces: the same on every system the files live on.
#include <algorithm>
#include <cctype>

#include "platform/files.h"

namespace platform {

namespace {

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

bool Files::PlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool Files::Matches(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;  // DOS: also the names without an extension
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    for (size_t skip = 0; skip <= name.size(); ++skip) {
      if (Matches(pattern.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (pattern[0] != '?' && Lower(pattern[0]) != Lower(name[0])) return false;
  return Matches(pattern.substr(1), name.substr(1));
}

std::optional<std::vector<uint8_t>> Files::ReadStart(std::string_view name, size_t limit) const {
  std::vector<uint8_t> data;
  const bool read = ReadPieces(name, [&data, limit](Piece piece) {
    data.insert(data.end(), piece.begin(), piece.begin() + std::min(piece.size(), limit - data.size()));
    return data.size() < limit;
  });
  if (!read) return std::nullopt;
  return data;
}

}  // namespace platform
