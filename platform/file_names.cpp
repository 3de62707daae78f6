// SPDX-License-Identifier: GPL-3.0-or-later
// What a plain name and a DOS wildcard are: the same on every system the files live on.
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

}  // namespace platform
