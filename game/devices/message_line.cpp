// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/devices/message_line.h"

#include <string>

#include "game/devices/pointer.h"
#include "game/devices/text.h"
#include "game/game.h"

namespace morvant {
namespace {

// Draws msgText through the shared text variables, either centred on the message row or at a place
// the caller chose. Centre and ShowTextAt fill those variables and ShowMessage draws from them.
// The pointer is hidden around the drawing, and outside a clock tick the clock event is suspended
// too.
constexpr int kLineColumns = 79;
constexpr int kMessageRow = 455;

// The padding is halved and rounded down: 50 characters get 14 blanks on each side, 78 columns
// before the end mark. A text of 79 or more gets no blanks and is not cut.
void Centre(SharedState& s) {
  const int length = static_cast<int>(s.msgText.size());
  const int pad = length < kLineColumns ? (kLineColumns - length) / 2 : 0;
  const std::string blanks(pad, ' ');
  s.msgText = blanks + s.msgText + blanks + '\0';
  s.textX = 1;
  s.textY = kMessageRow;
  s.textBg = 1;
  s.textFlag = 1;
}

}  // namespace

void ShowMessage(Game& g, int16_t kind) {
  SharedState& s = g.s;
  // Inside a clock tick the event is already held off; outside one the message line keeps
  // the tick from changing the text variables while it draws.
  const bool inTick = s.clockBusy == -1;
  switch (kind) {
    case 1:
      s.textFg = 15;
      break;
    case 3:
      if (!inTick) g.p.SuspendClockEvent();
      s.msgText = "SELECT ACTION WITH BUTTONS, KEYS OR POINTING DEVICE";
      s.textFg = 7;
      break;
    case 4:
      s.textFg = 7;
      break;
    default:
      break;
  }
  if (kind != 2) Centre(s);

  if (!inTick) g.p.SuspendClockEvent();
  HidePointer(g);
  DrawText(g, s.msgText, s.textX, s.textY, s.textFg, s.textBg, s.textFlag == 1);
  ShowPointer(g);
  // kMessageAtPlace draws with the flag as it stands, so clearing it keeps a centred line's
  // setting from carrying over.
  s.textFlag = 0;
  if (!inTick) g.p.EnableClockEvent();
}

void ShowTextAt(Game& g, const std::string& text, int column, int row, int fg, int bg) {
  SharedState& s = g.s;
  s.msgText = text;
  s.textX = static_cast<int16_t>(column);
  s.textY = static_cast<int16_t>(row);
  s.textFg = static_cast<int16_t>(fg);
  s.textBg = static_cast<int16_t>(bg);
  s.textFlag = 0;
  ShowMessage(g, kMessageAtPlace);
}

}  // namespace morvant
