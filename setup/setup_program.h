// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT.SUP from start to end: read what the settings file holds, ask (in the window's
// dialogue, or on a terminal), write the settings file, and end with the code that sends
// the launcher to the game.
#pragma once
#include <iosfwd>

namespace platform {
class Platform;
}

namespace morvant::setup {

// Setup ends with exit_code::kStartGame (game/exit_codes.h), or with this one:
constexpr int kCannotWrite = 5;  // DOS "access denied": the launcher reports missing files

// `interactive`: the input is a terminal, so the questions are asked.
int SetupMain(std::istream& in, std::ostream& out, std::ostream& err, bool interactive);

// The same with the full-screen dialogue on the text screen of `p`: Enter saves what the
// player chose, Esc writes the values as they were.
int SetupOnScreen(platform::Platform& p, std::ostream& err);

}  // namespace morvant::setup
