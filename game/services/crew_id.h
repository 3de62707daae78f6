// The crew identification: asked for when none is set, shown on the status panel.
#pragma once

namespace morvant {

struct Game;

void EnterCrewId(Game& g);

}  // namespace morvant
