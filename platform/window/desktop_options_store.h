// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT.DSK in the game directory (the current directory), read when a program starts
// and whenever it opens its window (a program it started may have changed the file
// meanwhile), written whole or not at all when the player changes an option or leaves
// the window.
#pragma once
#include <string>
#include <vector>

#include "platform/window/desktop_options.h"

namespace platform::window {

// The options the file holds over `defaults`; a line it cannot use goes to `problems`.
DesktopOptions LoadDesktopOptions(const DesktopOptions& defaults, std::vector<std::string>& problems);

// What a program starts with: the file's options over the defaults, each line it cannot
// use told on the terminal.
DesktopOptions OptionsOfGameDirectory();

// Keeps `options` in the file, its other lines as they were; false when it cannot be
// written (the old file then stays as it was).
bool SaveDesktopOptions(const DesktopOptions& options);

}  // namespace platform::window
