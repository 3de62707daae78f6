// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers read and rounded the way every file reader of the game does it, and the one
// short form in which the clock, the due time and the date are shown.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvant {

// Decimal text read the usual way: leading blanks skipped, the longest numeric prefix
// taken (sign, digits, a point, an exponent), 0 when there is none, rounded to the nearest
// whole number with halves to even. nullopt when the result does not fit in 16 bits.
std::optional<int16_t> DecimalValue(std::string_view text);

// Nearest whole number, halves to even, whatever rounding mode the machine is in.
double RoundHalfEven(double x);

// The last two decimal digits, a leading zero kept: 7 is "07", the year 2027 is "27".
std::string TwoDigits(int n);

}  // namespace morvant
