// MORVANT.OVL, the game program, on the desktop.
#include "game/shell/main_program.h"
#include "platform/sdl/sdl_main.h"

int main() { return platform::sdl::RunOnDesktop(morvant::GameMain); }
