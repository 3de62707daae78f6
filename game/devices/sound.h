// The sound routine: starts the driver, plays the game's clips.
#pragma once
#include <cstdint>

namespace morvant {

struct Game;

// Request 0 starts the sound routine; 1..9 play that sound. The request is replaced by a
// status: 0 done, above 0 a failure.
void SoundRequest(Game& g, int16_t& request);

// Plays sound `number` and gives its status.
int16_t PlaySound(Game& g, int16_t number);

}  // namespace morvant
