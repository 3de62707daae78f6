#include "platform/sdl/sdl_main.h"

#include "platform/sdl/sdl_host.h"

namespace platform::sdl {

int RunOnDesktop(std::function<int(platform::Platform&)> program) {
  SdlHost host;
  Platform platform(host);
  try {
    return program(platform);
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (const QuitRequested&) {
    return 0;
  }
}

}  // namespace platform::sdl
