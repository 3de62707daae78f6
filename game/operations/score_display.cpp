#include "game/operations/score_display.h"

#include <algorithm>
#include <string>

#include "game/game.h"
#include "game/shell/message_line.h"

namespace morvant {
namespace {

constexpr int kFigureColumn = 75;
constexpr int kCreditRow = 9, kPenaltyRow = 23, kEarnedRow = 37;
constexpr int kCarsColumn = 78, kCarsRow = 123;

// The clock tick shares the text variables, so it is held off before they are set; the
// message line lets it run again once the text is drawn.
void DrawFigure(Game& g, const std::string& digits, int column, int row) {
  SharedState& s = g.s;
  g.p.SuspendClockEvent();
  s.msgText = digits + '\0';
  s.textX = static_cast<int16_t>(column);
  s.textY = static_cast<int16_t>(row);
  s.textFg = 7;
  s.textBg = 1;
  s.textFlag = 0;
  ShowMessage(g, kMessageAtPlace);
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

}  // namespace

void ShowScore(Game& g) {
  SharedState& s = g.s;
  s.earnedCredits = static_cast<int16_t>(std::clamp(s.creditPoints - s.penaltyPoints, 0, 32767));
  DrawFigure(g, FourDigits(s.creditPoints), kFigureColumn, kCreditRow);
  DrawFigure(g, FourDigits(s.penaltyPoints), kFigureColumn, kPenaltyRow);
  DrawFigure(g, FourDigits(s.earnedCredits), kFigureColumn, kEarnedRow);
  ShowCarsRemaining(g);
}

void ShowCarsRemaining(Game& g) {
  const SharedState& s = g.s;
  if (s.clearMainPending == 0) DrawFigure(g, LastDigits(s.carsRemaining, 1), kCarsColumn, kCarsRow);
}

}  // namespace morvant
