// SPDX-License-Identifier: GPL-3.0-or-later
// The main program's own variables.
#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace morvant {

struct ShellState {
  std::string clockAmPm;     // " AM" or " PM"
  int16_t clockHour12 = 0;   // hour shown by the clock, 1..12
  int16_t menuChoice = 0;    // the menu's result; the clock tick's acknowledgement result too
  int16_t menuAction = 0;    // copy of menuChoice that the dispatch tests
  // The clock tick's own arguments for its acknowledgement wait.
  std::string ackKey;
  int16_t ackPointerX = 0, ackPointerY = 0;
};

void to_json(nlohmann::json& j, const ShellState& s);

}  // namespace morvant
