/*
 * Overwrites four fixed signals, and the indicators on their segments, from the table row for the
 * picture number, so repeating a call changes nothing more.
 */
#include "game/operations/district_signals.h"

#include <array>

#include "game/game.h"
#include "game/layout/layout_roles.h"

namespace morvant {
namespace {

constexpr int kClear = 1;
constexpr int kStop = 3;
constexpr const std::array<int, 4>& kBoundarySignals = roles::kDistrictSignals;

// Per picture, which of the boundary signals above are clear.
constexpr std::array<std::array<bool, 4>, 3> kClearFor = {{
    {true, false, false, false},  // first picture
    {false, true, true, false},   // second
    {false, false, false, true},  // third
}};

void SetSignal(SharedState& s, int signal, int aspect) {
  s.sigAspect[signal] = static_cast<int16_t>(aspect);
  const int segment = Seg(s, s.sigSegment[signal]);
  // The move checks read this indicator, not the aspect, so both change together. Clearing writes
  // 0 here, and sigCode keeps the code to put back at stop.
  if (segment) s.segIndicator[segment] = aspect == kStop ? s.sigCode[signal] : 0;
}

}  // namespace

void SetDistrictSignals(Game& g, int picture) {
  SharedState& s = g.s;
  if (picture < 1 || picture > 3) return;
  const auto& clear = kClearFor[picture - 1];
  for (size_t i = 0; i < kBoundarySignals.size(); ++i)
    SetSignal(s, kBoundarySignals[i], clear[i] ? kClear : kStop);
}

}  // namespace morvant
