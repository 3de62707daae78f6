// The message line at the bottom of the screen, and texts drawn at a chosen place.
#pragma once
#include <cstdint>

namespace morvant {

struct Game;

// What ShowMessage draws; any other kind centres msgText in the current textFg.
enum MessageKind : int16_t {
  kMessageAlert = 1,        // msgText in white, centred
  kMessageAtPlace = 2,      // msgText at textX/textY as it stands
  kMessagePrompt = 3,       // the default prompt
  kMessageInformation = 4,  // msgText, centred, as information
};

void ShowMessage(Game& g, int16_t kind);

}  // namespace morvant
