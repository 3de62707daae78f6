// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/outside_text.h"

#include <cstdio>

namespace platform {

// Escapes byte by byte, so a UTF-8 character of two bytes shows as two escapes. The cut counts
// bytes of the input, not of the longer escaped result.
std::string Quoted(std::string_view text) {
  std::string shown;
  const std::string_view part = text.substr(0, kQuotedBytes);
  for (const char c : part) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\\') {
      shown += "\\\\";
    } else if (b < 0x20 || b > 0x7E) {
      // Room for four characters, such as \x1B, and the terminator.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      shown += hex;
    } else {
      shown += c;
    }
  }
  if (part.size() < text.size()) {
    shown += "... (" + std::to_string(text.size()) + " bytes)";
  }
  return shown;
}

}  // namespace platform
