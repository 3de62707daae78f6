// The run options from MORVANT.INI, read once at start-up, and the layout constants that
// go with them.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/game.h"

namespace morvant {

// Fills the settings and the layout constants. exitCode: 0 done, 7 the file is missing or
// invalid, 13 a value that passes the file's checks but breaks what is derived from it,
// 14 the sound routine could not start.
void ReadSettings(Game& g);

// Decimal text read the usual way: leading blanks skipped, the longest numeric prefix
// taken (sign, digits, a point, an exponent), 0 when there is none, rounded to the nearest
// whole number with halves to even. nullopt when the result does not fit in 16 bits.
std::optional<int16_t> DecimalValue(std::string_view text);

// Nearest whole number, halves to even, whatever rounding mode the machine is in.
double RoundHalfEven(double x);

}  // namespace morvant
