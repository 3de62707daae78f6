// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/other_train.h"

#include "game/devices/pictures.h"
#include "game/devices/pointer.h"
#include "game/devices/sound.h"
#include "game/devices/sprite_draw.h"
#include "game/game.h"
#include "game/layout/layout_roles.h"
#include "game/operations/operations.h"
#include "game/operations/view.h"

namespace morvant {
namespace {

constexpr int kGuardOfRoute1 = roles::kPassRoute1Guard, kGuardOfRoute2 = roles::kPassRoute2Guard;
// Pictures of the pieces, by the slope of their segment, and their erasers. The long
// car has no eraser of its own; the caboose's covers it.
constexpr int kEngine = 10, kCouplerPiece = 9, kLongCar = 4;
constexpr int kEngineEraser = 50, kCouplerEraser = 49, kLongCarEraser = 59;

void SetGuard(SharedState& s, int route, int16_t aspect) {
  if (route == 1) s.sigAspect[kGuardOfRoute1] = aspect;
  if (route == 2) s.sigAspect[kGuardOfRoute2] = aspect;
}

int TwoRight(const SharedState& s, int segment) {
  return Seg(s, RightOf(s, RightOf(s, segment)));
}

struct Pieces {
  int rear, coupler, front;  // 0 where the chain of right neighbours broke off
};

Pieces From(const SharedState& s, int rear) {
  Pieces t{Seg(s, rear), 0, 0};
  t.coupler = TwoRight(s, t.rear);
  t.front = TwoRight(s, t.coupler);
  return t;
}

void Piece(Game& g, int picture, int segment) {
  const SharedState& s = g.s;
  DrawSprite(g, static_cast<int16_t>(picture), s.segX[segment],
             static_cast<int16_t>(s.segY[segment] - 12), s.picturePage, s.scrollCol, s.pictureBase);
}

// One frame: the scene, the train over it, the window shown, the train taken out of the
// working area again so the next frame starts from the scene.
void Frame(Game& g, const Pieces& t) {
  const SharedState& s = g.s;
  const int frontSlope = s.segSlope[t.front], rearSlope = s.segSlope[t.rear];
  DrawScenePictures(g);
  g.p.SuspendClockEvent();
  Piece(g, 10 * frontSlope + kEngine, t.front);
  Piece(g, kCouplerPiece, t.coupler);
  Piece(g, rearSlope + kLongCar, t.rear);
  PictureOp(g, kShowWindow, s.pageShift, 0);
  Piece(g, 10 * frontSlope + kEngineEraser, t.front);
  Piece(g, kCouplerEraser, t.coupler);
  Piece(g, 10 * rearSlope + kLongCarEraser, t.rear);
  g.p.EnableClockEvent();
  OperationsPause(g);
}

}  // namespace

// The run follows right neighbours. Where a switch is lined against it (or the track
// ends) before the engine reaches passTo, the train goes no further: the run ends with
// the last frame shown, as if it had passed out of sight, and the scene is put back.
// A chain can hold no more steps than there are segments, which bounds a run whose
// passTo is never met.
void RunOtherTrain(Game& g) {
  SharedState& s = g.s;
  OperationsState& o = g.ops;
  SetGuard(s, o.passRoute, kAspectClear);
  Pieces t = From(s, o.passFrom);
  HidePointer(g);
  for (int steps = 0; t.front && steps < kMaxSegments; ++steps) {
    Frame(g, t);
    t = From(s, RightOf(s, t.rear));
    if (!t.front) break;
    if (s.segIndicator[Seg(s, RightOf(s, t.front))] == kWhistleRight) {
      PlaySound(g, kWhistleSound);
    }
    if (t.front == o.passTo) break;
  }
  SetGuard(s, o.passRoute, kAspectStop);
  o.passRoute = 0;
  ShowPointer(g);
  DrawScene(g);
}

}  // namespace morvant
