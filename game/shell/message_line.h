// The message line at the bottom of the screen, and texts drawn at a chosen place.
#pragma once
#include <cstdint>

namespace morvant {

struct Game;

// Kinds: 1 alert (white), 2 msgText at textX/textY as it stands, 3 the default prompt,
// 4 information; any other centres msgText in the current textFg.
void ShowMessage(Game& g, int16_t kind);

}  // namespace morvant
