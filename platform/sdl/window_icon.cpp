// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/window_icon.h"

namespace platform::sdl {
namespace {
// Written by the build from the same cut of the title picture as the desktop's icons.
#include "window_icon.inc"
}  // namespace

void ShowGameIcon(SDL_Window* window) {
  // SDL only reads the pixels while it sets the icon, so they stay in the program's data.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(kWindowIcon), kWindowIconSide, kWindowIconSide, 24,
      kWindowIconSide * 3, SDL_PIXELFORMAT_RGB24);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace platform::sdl
