// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/shell/clock_tick.h"

#include <string>

#include "game/devices/message_line.h"
#include "game/devices/pointer.h"
#include "game/devices/sound.h"
#include "game/game.h"
#include "game/input/command_input.h"
#include "game/numbers.h"
#include "game/operations/score_display.h"

namespace morvant {
namespace {

constexpr int kDialColumn = 71, kDialRow = 94;

void AdvanceMinute(Game& g) {
  SharedState& s = g.s;
  if (++s.clockMinute > 59) {
    s.clockMinute = 0;
    ++s.clockHour;
    ++g.shell.clockHour12;
  }
  if (s.clockHour == 12) g.shell.clockAmPm = " PM";
  if (s.clockHour == 13) g.shell.clockHour12 = 1;
}

// The dispatcher's order to clear the main is overdue: the other train waits another
// half hour, the crew pays for it and must acknowledge before anything else happens.
void WarnLate(Game& g) {
  SharedState& s = g.s;
  s.trainDueHour = s.clockHour;
  s.trainDueMinute += 30;
  if (s.trainDueMinute > 59) {
    s.trainDueMinute -= 60;
    ++s.trainDueHour;
  }
  const std::string report = s.trainName + " DELAYED " + std::to_string(30 * s.delayCount) +
                             " MINS!! ACK MSG. CALL DISPATCHER WHEN CLEAR";
  ++s.delayCount;
  s.penaltyPoints += 100;
  ShowScoreInTick(g);  // the panel shows the points at once, the report stays in msgText
  s.msgText = report;
  ShowMessage(g, kMessageAlert);
  PlaySound(g, kWarningSound);
  ShowPointer(g);
  ShellState& sh = g.shell;
  do {
    GetCommand(g, sh.ackKey, sh.menuChoice, sh.ackPointerX, sh.ackPointerY);
  } while (sh.menuChoice != kCmdAcknowledge);
  sh.menuChoice = 0;
  PlaySound(g, kAttentionSound);
  ShowMessage(g, kMessagePrompt);
}

bool Overdue(const SharedState& s) {
  return s.clearMainPending == -1 &&
         60 * s.clockHour + s.clockMinute >= 60 * s.trainDueHour + s.trainDueMinute;
}

void EndDay(Game& g) {
  SharedState& s = g.s;
  PlaySound(g, kAttentionSound);
  s.assignmentOver = -1;
  s.clockOn = 0;
  s.penaltyPoints = s.creditPoints;  // the day's credits are cancelled
  ShowScoreInTick(g);                // and the panel says so at once
  s.msgText = "SORRY... THE DAY IS OVER. YOUR TIME IS UP";
  ShowMessage(g, kMessageAlert);
  s.clockBusy = 0;
}

}  // namespace

void ClockTick(Game& g) {
  SharedState& s = g.s;
  if (s.assignmentOver != 0) return;
  s.clockBusy = -1;
  std::string dial = std::string(".STOPPED") + '\0';
  if (s.clockOn == -1) {
    AdvanceMinute(g);
    if (Overdue(s)) WarnLate(g);
    dial = TwoDigits(g.shell.clockHour12) + ":" + TwoDigits(s.clockMinute) +
           g.shell.clockAmPm + '\0';
  }
  ShowTextAt(g, dial, kDialColumn, kDialRow, 7, 1);
  if (s.clockHour < 18) return;  // clockBusy stays set on this path
  EndDay(g);
}

}  // namespace morvant
