// SPDX-License-Identifier: GPL-3.0-or-later
// The PC keyboard as the programs know it, from SDL's key positions. Keys that DOS
// delivers as a control character or as character 0 plus a scan code are decided here,
// by position; printable characters come from SDL's text input instead, so that the
// player's keyboard layout chooses the letter.
#pragma once
#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace platform::sdl {

// The key a press at `scancode` gives with the modifiers `mod`, or nothing when the press
// is a printable character (left to text input) or a key the programs never see.
std::optional<KeyStroke> KeyForScancode(SDL_Scancode scancode, Uint16 mod);

// Alt+Enter belongs to the window (full screen), not to the program.
bool IsFullScreenToggle(SDL_Scancode scancode, Uint16 mod);

// The characters of a text-input event as DOS would deliver them: printable ASCII only.
// The blank is left out because the Space key already gave it by position.
std::vector<KeyStroke> KeysForText(std::string_view utf8);

}  // namespace platform::sdl
