// INSTALL, the program the player runs first.
#include "launcher/launcher.h"
#include "platform/sdl/sdl_main.h"

int main(int argc, char** argv) {
  return platform::sdl::DesktopMain(argc, argv, morvant::InstallerMain);
}
