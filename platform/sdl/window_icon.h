// SPDX-License-Identifier: GPL-3.0-or-later
// The game's icon on its window, the one the package installs for the desktop.
#pragma once
#include <SDL.h>

namespace platform::sdl {

void ShowGameIcon(SDL_Window* window);

}  // namespace platform::sdl
