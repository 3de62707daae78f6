// The idle measurement through the whole platform: a program in the graphics mode
// reading keys with Inkey until one comes, as the game waits for the player.
//   desktop_core_probe idle SECONDS   (prints "ready RENDERER" once the window is up)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_main.h"

int main(int argc, char** argv) {
  double seconds = argc > 2 ? std::atof(argv[2]) : 15;
  if (argc < 2 || std::string(argv[1]) != "idle") {
    std::fprintf(stderr, "usage: desktop_core_probe idle SECONDS\n");
    return 2;
  }
  return platform::sdl::RunOnDesktop([&](platform::Platform& p) {
    if (!p.SetMode(platform::kModeGraphics)) return 1;
    for (int x = 0; x < 640; ++x) p.video.SetPixel(x, 240, 14);
    p.Present();
    std::printf("ready platform\n");
    std::fflush(stdout);
    while (p.Now() < seconds && p.Inkey().empty()) {
    }
    return 0;
  });
}
