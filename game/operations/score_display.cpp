// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/score_display.h"

#include <algorithm>
#include <string>

#include "game/devices/message_line.h"
#include "game/game.h"

namespace morvant {
namespace {

constexpr int kFigureColumn = 75;
constexpr int kCreditRow = 9, kPenaltyRow = 23, kEarnedRow = 37;
constexpr int kCarsColumn = 78, kCarsRow = 123;

// Whether the figures are drawn from inside the clock tick, which holds its event off
// itself: the tick then leaves the event's state as it found it.
enum class From { kOperations, kClockTick };

// The clock tick shares the text variables, so it is held off before they are set; the
// message line lets it run again once the text is drawn.
void DrawFigure(Game& g, const std::string& digits, int column, int row, From from) {
  if (from == From::kOperations) g.p.SuspendClockEvent();
  ShowTextAt(g, digits + '\0', column, row, 7, 1);
}

// The last `count` digits of the text of `value`.
std::string LastDigits(int value, size_t count) {
  const std::string text = std::to_string(value);
  return text.size() > count ? text.substr(text.size() - count) : text;
}

// Four digits with leading zeros, as the panel has room for.
std::string FourDigits(int value) {
  return LastDigits(value + 10000, 4);
}

// The due line of the other train stands in the cars figure's place while it is shown.
void DrawCarsRemaining(Game& g, From from) {
  const SharedState& s = g.s;
  if (s.clearMainPending == 0) {
    DrawFigure(g, LastDigits(s.carsRemaining, 1), kCarsColumn, kCarsRow, from);
  }
}

void DrawScore(Game& g, From from) {
  SharedState& s = g.s;
  s.earnedCredits = static_cast<int16_t>(std::clamp(s.creditPoints - s.penaltyPoints, 0, 32767));
  DrawFigure(g, FourDigits(s.creditPoints), kFigureColumn, kCreditRow, from);
  DrawFigure(g, FourDigits(s.penaltyPoints), kFigureColumn, kPenaltyRow, from);
  DrawFigure(g, FourDigits(s.earnedCredits), kFigureColumn, kEarnedRow, from);
  DrawCarsRemaining(g, from);
}

}  // namespace

void ShowScore(Game& g) {
  DrawScore(g, From::kOperations);
}

void ShowScoreInTick(Game& g) {
  DrawScore(g, From::kClockTick);
}

void ShowCarsRemaining(Game& g) {
  DrawCarsRemaining(g, From::kOperations);
}

}  // namespace morvant
