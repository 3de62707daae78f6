// SPDX-License-Identifier: GPL-3.0-or-later
// The run options as a full-screen dialogue on the text screen, worked with the keys:
// every option on a line of its own with its letter and its current value, what the value
// means under the list, and the keys that work at the bottom.
#pragma once
#include "setup/run_options.h"

namespace platform {
class Platform;
}

namespace morvant::setup {

enum class ScreenOutcome {
  Saved,  // Enter: the options as the player left them are to be written
  Left,   // Esc: the options as they were
};

// Runs the dialogue on `p` (which must be in the text mode) until the player saves or
// leaves; `options` holds the player's values only after Saved.
ScreenOutcome EditOnScreen(platform::Platform& p, RunOptions& options);

}  // namespace morvant::setup
