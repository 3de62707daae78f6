// SPDX-License-Identifier: GPL-3.0-or-later
// The segment and signal numbers that the game program fixes and the layout must give a
// place: where the train is made up, where it must end, where the main line is checked
// and where the dispatcher works. The game's rules and the layout tools (which build and
// check the track file) read them from here, so the two can never disagree.
#pragma once
#include <array>
#include <cstdint>

namespace morvant::roles {

// An inclusive run of segment numbers.
struct SegmentRun {
  int16_t first, last;
  constexpr bool Holds(int segment) const { return segment >= first && segment <= last; }
};

// Whether `n` is one of a role's numbers.
template <typename T, size_t N>
constexpr bool IsOneOf(const std::array<T, N>& numbers, int n) {
  for (T m : numbers) {
    if (m == n) return true;
  }
  return false;
}

// The west yard places where cars that start in the yard stand at set-up, in the order
// the assignment draw fills them.
constexpr std::array<int16_t, 5> kYardPlaces{1, 14, 5, 18, 9};

// The set-up track: caboose, the coupling mark between them, engine to the east.
constexpr int16_t kCabooseStart = 66;
constexpr int16_t kCouplingStart = 68;
constexpr int16_t kEngineStart = 70;

// Where the caboose (the caboose track) and the engine (the shop track) must stand at the
// end of the day.
constexpr int16_t kCabooseHome = 560;
constexpr int16_t kEngineHome = 573;

// The east yard (the interchange), where picked-up and through cars must end.
constexpr SegmentRun kEastYard{590, 602};
// A car's destination of "999" sends it back to the east yard rather than to a spot.
constexpr int16_t kBackToYard = 999;

// Track ends that lead onto a foreign railway.
constexpr std::array<int16_t, 2> kForeignEndsWest{172, 389};
constexpr std::array<int16_t, 2> kForeignEndsEast{574, 602};

// Where a train heading east onto the main line must have its engine in front and its
// caboose at the rear.
constexpr std::array<int16_t, 3> kMainLineChecks{101, 323, 502};

// The main line whose switches must be left lined for the other train: right neighbours
// lead from the first to the last.
constexpr SegmentRun kMainLineSwitches{41, 502};

// The view's reach over the schematic: the last scroll column and the last picture page.
constexpr int16_t kScrollMax = 400;
constexpr int16_t kPageMax = 18;

// How many records of the assignment file the draw chooses from.
constexpr int16_t kDrawnRecords = 200;

// The dispatcher: where he may order the main line cleared, and the main line that must
// then be clear for the other train (right neighbours lead from first to last).
constexpr int16_t kDispatchSegA = 272;
constexpr int16_t kDispatchSegB = 259;
constexpr SegmentRun kMainToClear{104, 317};

// The other train's two runs past the local, the segments each needs free, and the signal
// that guards each.
constexpr SegmentRun kPassRoute1{122, 151};
constexpr std::array<SegmentRun, 1> kPassRoute1Free{{{96, 105}}};
constexpr int kPassRoute1Guard = 36;
constexpr SegmentRun kPassRoute2{326, 356};
constexpr std::array<SegmentRun, 2> kPassRoute2Free{{{319, 325}, {357, 358}}};
constexpr int kPassRoute2Guard = 37;

// Main-line signals whose clearance may send the first (2, 3) or the second (16, 17) run
// past.
constexpr std::array<int, 2> kRoute1Signals{2, 3};
constexpr std::array<int, 2> kRoute2Signals{16, 17};
// District boundary signals that the three pictures set, and the two of them on the main
// line that are cleared for the other train's passage.
constexpr std::array<int, 4> kDistrictSignals{8, 33, 34, 35};
constexpr std::array<int, 2> kMainDistrictSignals{8, 33};

}  // namespace morvant::roles
