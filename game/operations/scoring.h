// SPDX-License-Identifier: GPL-3.0-or-later
// The work of the assignment: cars credited where they belong, and the end of the
// assignment with its pension credits and rating.
#pragma once
#include <string_view>

namespace morvant {

struct Game;

// After every coupling change and whenever the engine arrives home: credits and stars
// for the cars delivered, and, once nothing is left to do and the whole train is home,
// the end of the assignment.
void CheckWork(Game& g);

// "POOR", "FAIR", "GOOD" or "GREAT" for `earned` credits with `cars` cars.
std::string_view Rating(int earned, int cars);

}  // namespace morvant
