// SPDX-License-Identifier: GPL-3.0-or-later
// Names for the cases of a parameterised test, made from what the case is about: the
// same in every build, and short enough to pick one out with ctest -R.
#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace morvant::testing {

// The words of `text` joined in CamelCase, digits kept and a minus before a digit written
// out ("x -5" gives "XMinus5"); everything else only breaks the words.
inline std::string CaseName(std::string_view text) {
  std::string name;
  bool wordStart = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool minus = c == '-' && i + 1 < text.size() &&
                       std::isdigit(static_cast<unsigned char>(text[i + 1]));
    if (minus) {
      name += "Minus";
      wordStart = false;
    } else if (std::isalnum(c)) {
      name += static_cast<char>(wordStart ? std::toupper(c) : c);
      wordStart = false;
    } else {
      wordStart = true;
    }
  }
  return name.empty() ? "Empty" : name;
}

}  // namespace morvant::testing
