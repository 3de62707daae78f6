// SPDX-License-Identifier: GPL-3.0-or-later
// What each program's main needs on the desktop: the player's desktop options, a window
// host, the platform over it, and the program run on them.
#pragma once
#include <functional>

#include "platform/platform.h"
#include "platform/window/desktop_options.h"

namespace platform::sdl {

// Runs `program` on the desktop and gives its exit code. Programs catch ProgramExit and
// QuitRequested themselves; one that escapes still ends the process properly: with the
// code ProgramExit carries, or 0 when the player closed the window.
int RunOnDesktop(std::function<int(platform::Platform&)> program,
                 const window::DesktopOptions& options = {});

// A program's whole main: the options of the game directory's MORVANT.DSK, then those of
// the command line, then the program. A command line it cannot use ends it with code 2
// and a line saying why, before any window opens.
int DesktopMain(int argc, char** argv, std::function<int(platform::Platform&)> program);

}  // namespace platform::sdl
