// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/scoring.h"

#include <string>

#include "game/devices/message_line.h"
#include "game/devices/pointer.h"
#include "game/devices/sound.h"
#include "game/devices/text.h"
#include "game/game.h"
#include "game/layout/layout_roles.h"
#include "game/operations/rules.h"
#include "game/operations/score_display.h"

namespace morvant {
namespace {

constexpr int kCars = 8;
constexpr int16_t kCarCredit = 100;
constexpr int16_t kUnsafeSwitchPoints = 75;
constexpr int kStarColumn = 25, kStarForeground = 14, kStarBackground = 7;
constexpr int kFirstHour = 6;

void AddCredits(SharedState& s, int points) {
  s.creditPoints = static_cast<int16_t>(s.creditPoints + points);
}

bool InYard(int segment) {
  return roles::kEastYard.Holds(segment);
}

bool Delivered(const Game& g, int k) {
  const SharedState& s = g.s;
  if (s.vehDest[k] != roles::kBackToYard) return s.vehSegment[k] == s.vehDest[k];
  if (s.vehKind[k] == "X") return InYard(s.vehSegment[k]);
  if (s.vehKind[k] == "P") return k == g.ops.trainLeftCar || k == g.ops.trainRightCar;
  return false;
}

void DrawStar(Game& g, int row) {
  g.p.SuspendClockEvent();
  HidePointer(g);
  DrawText(g, "*", kStarColumn, row, kStarForeground, kStarBackground, 0);
  ShowPointer(g);
  g.p.EnableClockEvent();
}

// The star is drawn again each time, credited before or not. True when a car was
// credited now.
bool CreditDeliveries(Game& g) {
  SharedState& s = g.s;
  bool credited = false;
  for (int k = 1; k <= kCars; ++k) {
    if (s.vehSegment[k] == 0 || !Delivered(g, k)) continue;
    if (s.vehDone[k] == 0) {
      s.vehDone[k] = 1;
      AddCredits(s, kCarCredit);
      --s.carsRemaining;
      credited = true;
    }
    if (s.vehListY[k] != 0) DrawStar(g, s.vehListY[k]);
  }
  return credited;
}

// Every vehicle where it must end the day; `pickedUp` counts the cars brought back from
// the industries.
bool AllHome(const SharedState& s, int& pickedUp) {
  pickedUp = 0;
  for (int k = 1; k <= kMaxVehicles; ++k) {
    if (s.vehDest[k] == roles::kBackToYard) {
      if (!InYard(s.vehSegment[k])) return false;
      if (s.vehKind[k] == "P") ++pickedUp;
    } else if (s.vehSegment[k] != s.vehDest[k]) {
      return false;
    }
  }
  return true;
}

// The main line must be left lined straight through. A chain that loops counts as broken:
// it can never reach the end of the main.
bool MainLineLined(const SharedState& s) {
  int segment = roles::kMainLineSwitches.first;
  for (int steps = 0; steps <= s.segmentCount; ++steps) {
    if (segment < 1) return false;
    if (segment == roles::kMainLineSwitches.last) return true;
    segment = RightOf(s, segment);
  }
  return false;
}

void CheckMainLine(Game& g) {
  if (MainLineLined(g.s)) return;
  Violation(g, "#$  MAINLINE SWITCHES LEFT IN UNSAFE CONDITION", kWarningSound);
  if (g.s.exitCode != 0) return;
  g.s.penaltyPoints = static_cast<int16_t>(g.s.penaltyPoints + kUnsafeSwitchPoints);
}

void AddTimeBonus(SharedState& s) {
  const int hoursToSpare = s.clockOn ? (kFirstHour - s.clockHour) + s.carCount : 0;
  if (hoursToSpare > 0) AddCredits(s, kCarCredit * hoursToSpare);
}

void AnnounceResult(Game& g) {
  SharedState& s = g.s;
  const int earned = s.earnedCredits;
  s.msgText = "ASSIGNMENT COMPLETE. EARNED " + std::to_string(earned) + " PENSION CREDITS. " +
              std::string(Rating(earned, s.carCount)) + " SCORE!";
  ShowMessage(g, kMessageInformation);
}

void FinishAssignment(Game& g, int pickedUp) {
  SharedState& s = g.s;
  AddCredits(s, kCarCredit * pickedUp);  // a second credit for every car picked up
  CheckMainLine(g);
  if (s.exitCode != 0) return;
  AddTimeBonus(s);
  ShowScore(g);
  PlaySound(g, kAttentionSound);
  AnnounceResult(g);
  s.assignmentOver = -1;
  s.clockOn = 0;
  g.p.DisableClockEvent();
}

}  // namespace

void CheckWork(Game& g) {
  SharedState& s = g.s;
  if (s.assignmentOver) return;
  // A credit changes the credits and the earned figure as well as the cars figure, and
  // the panel must never show a score the game does not hold.
  if (CreditDeliveries(g)) {
    ShowScore(g);
  } else {
    ShowCarsRemaining(g);
  }
  if (s.carsRemaining > 0) return;
  int pickedUp = 0;
  if (!AllHome(s, pickedUp)) return;
  FinishAssignment(g, pickedUp);
}

std::string_view Rating(int earned, int cars) {
  if (earned > 200 * cars) return "GREAT";
  if (earned < 80 * cars) return "POOR";
  if (earned > 160 * cars) return "GOOD";
  return "FAIR";
}

}  // namespace morvant
