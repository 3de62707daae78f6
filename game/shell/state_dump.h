// The game's state as JSON, for the headless runner's dump and for tests.
#pragma once
#include <nlohmann/json.hpp>

namespace morvant {

struct Game;
struct SharedState;

void to_json(nlohmann::json& j, const SharedState& s);
// Every shared item by its name, then each module's own items, side by side.
nlohmann::json DumpState(const Game& g);

}  // namespace morvant
