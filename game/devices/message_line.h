// SPDX-License-Identifier: GPL-3.0-or-later
// The message line at the bottom of the screen, and texts drawn at a chosen place.
#pragma once
#include <cstdint>
#include <string>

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

// Puts `text` at a chosen place in single height: the drawing routines read the text and
// its place from the shared text variables, so this sets them all and asks for
// kMessageAtPlace. The text is stored as given, end mark included where the caller's
// routine writes one.
void ShowTextAt(Game& g, const std::string& text, int column, int row, int fg, int bg);

}  // namespace morvant
