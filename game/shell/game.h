// One run of the game program: the platform it runs on, the shared state and each
// module's own state. Every routine takes it as its first argument.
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

// The game program from start to end; returns its exit code.
int GameMain(platform::Platform& p);

}  // namespace morvant
