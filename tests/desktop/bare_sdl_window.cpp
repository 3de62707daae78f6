// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the measurements: a bare SDL2 window of the game's first size, with
// SDL's software renderer, that sleeps in SDL_WaitEvent and shows a new colour for each
// key. Nothing of ours is in it.
//   bare_sdl_window SECONDS   (prints "ready" once the window is up)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const Uint32 seconds = argc > 1 ? static_cast<Uint32>(std::atoi(argv[1])) : 30;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare SDL2", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 1280, 960, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) return 1;
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  std::printf("ready\n");
  std::fflush(stdout);
  int colour = 0;
  for (SDL_Event e; SDL_GetTicks() < seconds * 1000;) {
    if (!SDL_WaitEventTimeout(&e, 1000)) continue;
    if (e.type == SDL_QUIT) break;
    if (e.type != SDL_KEYDOWN) continue;
    colour = (colour + 85) & 255;
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(colour), 128, 64, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }
  SDL_Quit();
  return 0;
}
