// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/layout/layout_loader.h"

#include <string>

#include "game/devices/message_line.h"
#include "game/devices/palette.h"
#include "game/devices/pictures.h"
#include "game/devices/pointer.h"
#include "game/devices/progress_dot.h"
#include "game/devices/text.h"
#include "game/exit_codes.h"
#include "game/game.h"
#include "game/layout/assignment.h"
#include "game/layout/layout_roles.h"
#include "game/layout/track_file.h"
#include "game/numbers.h"
#include "game/services/saved_assignments.h"

namespace morvant {
namespace {

// Prepares a day of play from a new draw, a restart or a saved file. LoadLayout reads the track
// first, then either the saved file or a reset day with the train placed on it, and last builds
// the screen and starts the pointer and clock. The steps pass everything through SharedState, and
// a positive exitCode ends the sequence early with the request flags still set. A restart skips
// the draw, so PlaceTrain works again from the starts and switch list already there.
constexpr int kYardCarCredit = 100;
constexpr int kListRowStep = 12;

void DrawPlaced(Game& g, const std::string& text, int column, int row) {
  ShowTextAt(g, text + '\0', column, row, 7, 1);
}

// A fresh day on the same or a new draw: score, clock and view back to the start.
void ResetDay(Game& g) {
  SharedState& s = g.s;
  if (s.msgAckMode == -1) {
    s.dispatchSegA = 0;  // without acknowledgements the dispatcher gives no orders
    s.dispatchSegB = 0;
  }
  s.lastDirection = 0;
  s.clockMinute = 0;
  s.clockHour = 6;
  if (!s.restartRequested) {
    // Adding 1000 keeps the leading zeros once the first digit is cut off: a draw of 7 makes 1007
    // and then "007".
    const int n = static_cast<int>(g.p.random.Next() * 1000) + 1000;
    s.assignmentNo = std::to_string(n).substr(1);
  }
  s.assignmentOver = 0;
  s.clearMainPending = 0;
  s.whistleDue = -1;
  s.signalRequestPending = 0;
  s.earnedCredits = 0;
  s.penaltyPoints = 0;
  s.scrollCol = 0;
  s.pageShift = 0;
  s.picturePage = 0;
  s.pictureBase = 0;
}

// Lines with equal keys keep their order: each exchange starts the scan again.
void SortSwitchList(SharedState& s) {
  if (s.carCount == 1) return;
  int i = 1;
  while (i < s.carCount) {
    const int j = i + 1;
    if (s.listSortKey[i] > s.listSortKey[j]) {
      // Key, record and vehicle move together, so a line still names its own car; tables indexed
      // by vehicle need no change.
      std::swap(s.listSortKey[i], s.listSortKey[j]);
      std::swap(s.listRecord[i], s.listRecord[j]);
      std::swap(s.listVehicle[i], s.listVehicle[j]);
      i = 1;
    } else {
      ++i;
    }
  }
}

void PlaceTrain(Game& g) {
  SharedState& s = g.s;
  // yardSlotNext is one past the last yard place taken, so three yard cars leave it at 4 and give
  // 300 points.
  s.creditPoints = static_cast<int16_t>((s.yardSlotNext - 1) * kYardCarCredit);
  s.carsRemaining = s.carCount;
  s.vehStart[kCaboose] = roles::kCabooseStart;
  s.vehStart[kEngine] = roles::kEngineStart;
  s.segCoupling[roles::kCouplingStart] = 1;
  for (int v = 1; v <= kMaxVehicles; ++v) {
    s.vehDone[v] = 0;
    s.vehSegment[v] = s.vehStart[v];
    // A vehicle without a car movement has start 0, which Seg turns into 0, so it occupies
    // nothing.
    if (const int seg = Seg(s, s.vehStart[v])) s.segOccupant[seg] = static_cast<int16_t>(v);
  }
  s.vehDest[kCaboose] = roles::kCabooseHome;
  s.vehDest[kEngine] = roles::kEngineHome;
  DrawProgressDot(g);
  SortSwitchList(s);
}

// The switch list on the frame's form: one line per car, a star on delivered ones.
bool DrawSwitchList(Game& g) {
  SharedState& s = g.s;
  g.p.graphics.FilledBox(196, 34, 452, 130, 7);
  s.textY = 37;
  for (int k = 1; k <= 8; ++k) {
    // Unused lines take up no row; the rows in use run 37, 49, 61 and so on.
    if (s.listRecord[k] == 0) continue;
    const auto record = ReadMisRecord(g, s.listRecord[k]);
    if (!record) return false;
    DrawText(g, record->substr(0, 30) + '\0', 27, s.textY, 0, 7, 0);
    const int v = s.listVehicle[k];
    if (v >= 1 && v <= kMaxVehicles) {
      if (s.vehDone[v] != 0) DrawText(g, std::string("*") + '\0', 25, s.textY, 14, 7, 0);
      s.vehListY[v] = s.textY;
    }
    s.textY = static_cast<int16_t>(s.textY + kListRowStep);
  }
  return true;
}

bool BuildScreen(Game& g) {
  SharedState& s = g.s;
  DrawProgressDot(g);
  PictureOp(g, kLoadFrame, 0, 0);
  DrawProgressDot(g);
  // Each picture covers six pages: base 0 loads picture 1, base 6 picture 2, base 12 picture 3.
  PictureOp(g, kLoadPicture, static_cast<int16_t>(s.pictureBase / 6 + 1), 0);
  DrawProgressDot(g);
  PaletteRequest(g, kPaletteFadeOut);
  PictureOp(g, kShowFrame, 0, 0);
  for (int slot = 0; slot <= 5; ++slot) {
    PictureOp(g, kCopyPage, static_cast<int16_t>(s.picturePage - s.pictureBase + slot),
              static_cast<int16_t>(slot));
  }
  g.p.graphics.FilledBox(0, 448, 639, 479, 1);
  const platform::Date d = g.p.Today();
  DrawPlaced(g, TwoDigits(d.month) + "-" + TwoDigits(d.day) + "-" + TwoDigits(d.year), 71, 107);
  DrawPlaced(g, s.assignmentNo, 76, 59);
  g.p.DisableClockEvent();
  if (!DrawSwitchList(g)) {
    s.exitCode = exit_code::kBadAssignmentFile;
    return false;
  }
  DrawPlaced(g, std::to_string(s.carsRemaining % 10), 78, 123);
  return true;
}

void StartPointer(Game& g) {
  SharedState& s = g.s;
  s.mousePresent = 0;
  if (s.pointingDevice == "MOUSE") {
    int16_t request = 0, value = 0;
    PointerRequest(g, request, value);
    // The answer comes back in the variable that carried the request; zero leaves the pointer
    // unused.
    s.mousePresent = request;
  }
  if (s.mousePresent) {
    int16_t x = 615, y = 390;
    PointerRequest(g, x, y);
    ShowPointer(g);
  }
}

void SetClockState(SharedState& s) {
  if (s.restartRequested) s.assignmentOver = 0;
  if (s.assignmentOver) {
    s.clockOn = 0;
  } else if (!s.restoreRequested) {
    // Reached only when no restore was asked for, so a restored day still in progress keeps the
    // clockOn it already has.
    s.clockOn = s.clockSetting == "OFF" ? 0 : -1;
  }
}

}  // namespace

void LoadLayout(Game& g) {
  SharedState& s = g.s;
  if (s.newRequested || s.restartRequested) {
    s.msgText = "LOADING TRACK SCHEMATICS. PLEASE WAIT";
    ShowMessage(g, kMessageInformation);
    // Reading the track writes indicators only for stop signals and whistle posts, so a code left
    // from the previous day would otherwise go on binding trains at a signal now clear. The count
    // is still that of the previous load, 0 the first time.
    for (int k = 1; k <= s.segmentCount && k <= kMaxSegments; ++k) s.segIndicator[k] = 0;
  }
  g.p.DisableClockEvent();
  s.progressX = 477;
  DrawProgressDot(g);
  LoadTrackSchematic(g);
  if (s.exitCode > 0) return;
  s.consistChanged = -1;
  if (s.restoreRequested) {
    // Must follow the track load, which empties the occupant and coupling tables and puts the
    // switches back to the file's states.
    ReadSavedFile(g);
    if (s.exitCode > 0) return;
  } else {
    ResetDay(g);
    if (!s.restartRequested) {
      DrawProgressDot(g);
      DrawAssignment(g);
      if (s.exitCode > 0) return;
    }
    PlaceTrain(g);
  }
  if (!BuildScreen(g)) return;
  StartPointer(g);
  SetClockState(s);
  s.progressY = 473;
  // Cleared last, because ResetDay and SetClockState still read the restart and restore flags.
  s.newRequested = 0;
  s.restoreRequested = 0;
  s.restartRequested = 0;
}

}  // namespace morvant
