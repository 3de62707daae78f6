// MORVANT, the program the player starts.
#include "launcher/launcher.h"
#include "platform/sdl/sdl_main.h"

int main(int argc, char** argv) {
  return platform::sdl::DesktopMain(argc, argv, morvant::LauncherMain);
}
