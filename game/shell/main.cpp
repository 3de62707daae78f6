// MORVANT.OVL, the game program, on the desktop.
#include "game/shell/game.h"
#include "platform/sdl/sdl_main.h"

int main() { return platform::sdl::RunOnDesktop(morvant::GameMain); }
