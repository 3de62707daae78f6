// SPDX-License-Identifier: GPL-3.0-or-later
// The sprite set's text files as compiled into the library (name and whole content).
#pragma once
#include <string_view>
#include <vector>

namespace morvant::sprites {

struct SpriteText {
  std::string_view name;
  std::string_view text;
};

const std::vector<SpriteText>& SpriteTexts();

}  // namespace morvant::sprites
