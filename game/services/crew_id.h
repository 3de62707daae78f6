// SPDX-License-Identifier: GPL-3.0-or-later
// The crew identification: asked for when none is set, shown on the status panel.
#pragma once
#include <string>
#include <string_view>

namespace morvant {

struct Game;

void EnterCrewId(Game& g);

// The identification names the crew's saved-assignment file, so wherever it comes from
// (typed, the settings file, a saved file's name) it holds only what the entry can type:
// at most eight digits, capitals and dashes, lower case as capitals, anything else a dash.
std::string HeldCrewId(std::string_view raw);

}  // namespace morvant
