// SPDX-License-Identifier: GPL-3.0-or-later
// The command-input routine's own state: the button row's highlight and pressed look.
#pragma once
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace morvant {

struct InputState {
  bool inputReady = false;
  int16_t buttonRowY = 0, buttonOriginX = 0, highlightIndex = 0, highlightX = 0;
  bool buttonPressed = false;
  std::vector<int16_t> pressSaveArea, pressSaveFace;
};

void to_json(nlohmann::json& j, const InputState& s);

}  // namespace morvant
