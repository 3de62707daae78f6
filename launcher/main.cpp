// MORVANT, the program the player starts.
#include "launcher/launcher.h"
#include "platform/sdl/sdl_main.h"

int main() {
  return platform::sdl::RunOnDesktop(morvant::LauncherMain);
}
