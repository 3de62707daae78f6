// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer: pages through the help text.
#pragma once

namespace morvant {

struct Game;

void ShowHelpText(Game& g);

}  // namespace morvant
