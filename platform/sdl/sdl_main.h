// What each program's main needs on the desktop: a window host, the platform over it,
// and the program run on them.
#pragma once
#include <functional>

#include "platform/platform.h"

namespace platform::sdl {

// Runs `program` on the desktop and gives its exit code. Programs catch ProgramExit and
// QuitRequested themselves; one that escapes still ends the process properly: with the
// code ProgramExit carries, or 0 when the player closed the window.
int RunOnDesktop(std::function<int(platform::Platform&)> program);

}  // namespace platform::sdl
