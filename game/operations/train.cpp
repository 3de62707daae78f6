// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/train.h"

#include "game/devices/pointer.h"
#include "game/devices/sprite_draw.h"
#include "game/game.h"

namespace morvant {
namespace {

constexpr int kCells = 10;
constexpr int kCellBytes = 8;  // a cell is 64 pixels wide
constexpr int kPanelLine = 383;
constexpr int kEmptyCell = 89;
constexpr int kSideViews = 90;  // engine 90, cars 91..98, caboose 99

// Two vehicles next to each other stand four segments apart with their coupler midway.
int TwoLeft(const SharedState& s, int segment) {
  return LeftOf(s, LeftOf(s, segment));
}
int TwoRight(const SharedState& s, int segment) {
  return RightOf(s, RightOf(s, segment));
}

bool Coupled(const SharedState& s, int coupler) {
  const int k = Seg(s, coupler);
  return k && s.segCoupling[k] != 0;
}

int OccupantOf(const SharedState& s, int segment) {
  const int k = Seg(s, segment);
  return k ? s.segOccupant[k] : 0;
}

// The left end: past every coupling mark to the left of the engine. A train holds at
// most ten vehicles, so the walk needs at most nine steps; a chain that breaks off on
// the way ends it where it is.
int LeftEnd(const SharedState& s) {
  int segment = s.vehSegment[kEngine];
  for (int steps = 1; steps < kMaxVehicles; ++steps) {
    const int coupler = TwoLeft(s, segment);
    if (!Coupled(s, coupler)) break;
    const int next = TwoLeft(s, coupler);
    if (!Seg(s, next)) break;
    segment = next;
  }
  return segment;
}

int SideView(int vehicle) {
  return vehicle == kEngine ? kSideViews : kSideViews + vehicle;
}

}  // namespace

void ComputeTrain(Game& g) {
  SharedState& s = g.s;
  OperationsState& ops = g.ops;
  int segment = LeftEnd(s);
  ops.trainLeftCar = static_cast<int16_t>(OccupantOf(s, segment));
  // Walks right from the left end over the coupling marks; ten vehicles at most, so the
  // length never names a place beyond the table.
  int length = 1;
  for (;; ++length) {
    s.consistSegment[length] = static_cast<int16_t>(segment);
    if (length == kMaxVehicles) break;
    const int coupler = TwoRight(s, segment);
    if (coupler == -1 || !Coupled(s, coupler)) break;
    const int next = TwoRight(s, coupler);
    if (!Seg(s, next)) break;
    segment = next;
  }
  ops.trainLength = static_cast<int16_t>(length);
  ops.trainRightCar = static_cast<int16_t>(OccupantOf(s, segment));
  if (s.consistChanged != 0) {
    DrawConsistPanel(g);
    s.consistChanged = 0;
  }
}

void DrawConsistPanel(Game& g) {
  const SharedState& s = g.s;
  const int length = g.ops.trainLength;
  const int first = (kCells - length) * 4;
  const int shift = length % 2 ? -4 : 0;  // an odd train sits half a cell to the left
  HidePointer(g);
  g.p.SuspendClockEvent();
  int k = 1;
  for (int x = 0; x < kCells * kCellBytes; x += kCellBytes) {
    int picture = kEmptyCell;
    if (x >= first && x < first + kCellBytes * length && k <= kMaxVehicles)
      picture = SideView(OccupantOf(s, s.consistSegment[k++]));
    DrawSprite(g, static_cast<int16_t>(picture), static_cast<int16_t>(x + shift), kPanelLine, 0, 0,
               0);
  }
  g.p.EnableClockEvent();
  ShowPointer(g);
}

}  // namespace morvant
