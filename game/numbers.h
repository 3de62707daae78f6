// Numbers read and rounded the way every file reader of the game does it.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace morvant {

// Decimal text read the usual way: leading blanks skipped, the longest numeric prefix
// taken (sign, digits, a point, an exponent), 0 when there is none, rounded to the nearest
// whole number with halves to even. nullopt when the result does not fit in 16 bits.
std::optional<int16_t> DecimalValue(std::string_view text);

// Nearest whole number, halves to even, whatever rounding mode the machine is in.
double RoundHalfEven(double x);

}  // namespace morvant
