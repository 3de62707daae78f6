// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/numbers.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace morvant {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsExponentLetter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// Appends the run of digits at text[i..] to out; returns how many there were.
size_t TakeDigits(std::string_view text, size_t& i, std::string& out) {
  const size_t start = i;
  while (i < text.size() && IsDigit(text[i])) out += text[i++];
  return i - start;
}

// The numeric prefix of text from i, in a form strtod reads exactly as meant: optional
// sign, digits with an optional point, and an exponent only when digits follow its letter
// (E or D). Empty when the prefix holds no mantissa digit.
std::string NumericPrefix(std::string_view text, size_t i) {
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  size_t digits = TakeDigits(text, i, number);
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    digits += TakeDigits(text, i, number);
  }
  if (digits == 0) return {};
  if (i < text.size() && IsExponentLetter(text[i])) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    if (TakeDigits(text, j, exponent) > 0) number += exponent;
  }
  return number;
}

}  // namespace

double RoundHalfEven(double x) {
  double whole = std::floor(x);
  const double fraction = x - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return whole;
}

namespace {

// The common case read directly: a whole number of a few digits, with no point or
// exponent after it. Anything else is left to the full reading (nullopt).
std::optional<long> ShortWholeNumber(std::string_view text, size_t i) {
  constexpr size_t kMostDigits = 9;  // any nine digits fit in a long exactly
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  long value = 0;
  size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]) && digits < kMostDigits; ++i, ++digits) {
    value = value * 10 + (text[i] - '0');
  }
  if (i < text.size() && (IsDigit(text[i]) || text[i] == '.' || IsExponentLetter(text[i]))) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<int16_t> DecimalValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (const auto whole = ShortWholeNumber(text, i)) {
    if (*whole < INT16_MIN || *whole > INT16_MAX) return std::nullopt;
    return static_cast<int16_t>(*whole);
  }
  const std::string number = NumericPrefix(text, i);
  if (number.empty()) return 0;
  const double value = RoundHalfEven(std::strtod(number.c_str(), nullptr));
  if (!std::isfinite(value) || value < INT16_MIN || value > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(value);
}

std::string TwoDigits(int n) {
  return std::to_string(n % 100 + 100).substr(1);
}

}  // namespace morvant
