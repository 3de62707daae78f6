// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher MORVANT and the installer front-end INSTALL: they check the machine, show
// the title and run the setup program and the game as their exit codes ask.
#pragma once

namespace platform {
class Platform;
}

namespace morvant {

// The programs' entries; both end with 0 (the outcome is in their final message).
int LauncherMain(platform::Platform& p);
int InstallerMain(platform::Platform& p);

}  // namespace morvant
