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

// The launcher and the installer with their children run inside.
int LauncherWithChildrenInside(platform::Platform& p);
int InstallerWithChildrenInside(platform::Platform& p);

}  // namespace morvant::chain
