// SPDX-License-Identifier: GPL-3.0-or-later
// The whole chain of programs in one process: the launcher (or the installer) runs the
// game and the setup program inside itself, on its own Platform, so that one screen
// serves them all as one screen did on DOS. The headless runner, the desktop programs and
// the browser page all run the chain this way.
#pragma once
#include <string>

#include "platform/process.h"

namespace platform {
class Platform;
}

namespace morvant::chain {

// Runs the child called `name` inside this process on `p`, as DOS would have started it:
// MORVANT.OVL and MORVANT.SUP are ours and run inside; any other name is started as a
// process of its own.
platform::ChildResult RunChildInside(platform::Platform& p, const std::string& name);

// Takes away what a child run inside leaves on the shared Platform that its own process
// would have taken with it.
void EndOfChild(platform::Platform& p);

// The launcher and the installer with their children run inside.
int LauncherWithChildrenInside(platform::Platform& p);
int InstallerWithChildrenInside(platform::Platform& p);

// The same in the one window of the desktop or the page: at the end the goodbye on the
// text screen stays in view until a key, a click or the window's closing, where DOS
// left it on the monitor (a window that vanished at once would show it to nobody).
int LauncherInOneWindow(platform::Platform& p);
int InstallerInOneWindow(platform::Platform& p);

// Waits, when the text screen is shown in a window, until the player dismisses it.
void KeepGoodbyeInView(platform::Platform& p);

}  // namespace morvant::chain
