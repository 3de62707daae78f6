// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the game program: the platform it runs on, the shared state and each
// module's own state. Every routine takes it as its first argument. It sits above the
// subsystem folders because it holds a piece of each; the state headers it gathers hold
// data only, so any folder may include this one without reaching up into another's code.
#pragma once
#include "game/devices/devices_state.h"
#include "game/input/input_state.h"
#include "game/layout/state.h"
#include "game/operations/operations_state.h"
#include "game/shell/shell_state.h"
#include "platform/platform.h"

namespace morvant {

struct Game {
  explicit Game(platform::Platform& platform) : p(platform) {}
  platform::Platform& p;
  SharedState s;
  ShellState shell;
  OperationsState ops;
  InputState input;
  DevicesState dev;
};

}  // namespace morvant
