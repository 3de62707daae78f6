// SPDX-License-Identifier: GPL-3.0-or-later
// What each Windows program's main needs: the player's desktop options, a window host,
// the platform over it, and the program run on them. The program the player starts
// (MORVANT.EXE, INSTALL.EXE) first makes the player's game directory its own.
#pragma once
#include <functional>

#include "platform/platform.h"

namespace platform::win32 {

using Program = std::function<int(platform::Platform&)>;

// A program run in the current directory: the options of its MORVANT.DSK, then those of
// the command line (which may also ask to record or replay the run). A command line it
// cannot use ends it with code 2 before any window opens.
int WindowsMain(const Program& program);

// The player's start: %LOCALAPPDATA%\MORVANT made when missing and entered, the game's
// own files read from the programs' folder, the first settings written there (the
// setup program's defaults; the installer's fresh settings when `installer`), then
// WindowsMain. Code 1, with a message box saying why, when the directory cannot be had.
int PlayerMain(const Program& program, bool installer);

}  // namespace platform::win32
