// INSTALL, the program the player runs first.
#include "launcher/launcher.h"
#include "platform/sdl/sdl_main.h"

int main() {
  return platform::sdl::RunOnDesktop(morvant::InstallerMain);
}
