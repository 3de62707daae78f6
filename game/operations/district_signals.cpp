// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/district_signals.h"

#include <array>

#include "game/game.h"
#include "game/layout/layout_roles.h"

namespace morvant {
namespace {

constexpr const std::array<int, 4>& kBoundarySignals = roles::kDistrictSignals;

// Per picture, which of the boundary signals above are clear.
constexpr std::array<std::array<bool, 4>, 3> kClearFor = {{
    {true, false, false, false},  // first picture
    {false, true, true, false},   // second
    {false, false, false, true},  // third
}};

}  // namespace

void SetDistrictSignals(Game& g, int picture) {
  SharedState& s = g.s;
  if (picture < 1 || picture > 3) return;
  const auto& clear = kClearFor[picture - 1];
  for (size_t i = 0; i < kBoundarySignals.size(); ++i)
    SetAspect(s, kBoundarySignals[i], clear[i] ? kAspectClear : kAspectStop);
}

}  // namespace morvant
