// SPDX-License-Identifier: GPL-3.0-or-later
// The game's state as JSON, for the headless runner's dump and for tests.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>

namespace morvant {

struct Game;
struct SharedState;

void to_json(nlohmann::json& j, const SharedState& s);
// Every shared item by its name, then each module's own items, side by side.
nlohmann::json DumpState(const Game& g);
// A checksum of the same items, taken from them directly (a recording's state check at
// every busy idle point: building the JSON cost a replay nearly half its time).
uint32_t StateChecksum(const Game& g);

}  // namespace morvant
