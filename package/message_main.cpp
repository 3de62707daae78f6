// SPDX-License-Identifier: GPL-3.0-or-later
// morvant-message TEXT: the morvant command's refusal in a window, for a player who
// started the game from the applications menu and has no terminal to read it in. SDL,
// which the game needs anyway, draws it: no other tool has to be installed.
#include <SDL.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s TEXT\n", argc > 0 ? argv[0] : "morvant-message");
    return 2;
  }
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "MORVANT", argv[1], nullptr) == 0 ? 0 : 1;
}
