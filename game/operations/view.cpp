// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/view.h"

#include <algorithm>

#include "game/devices/pictures.h"
#include "game/devices/pointer.h"
#include "game/devices/sprite_draw.h"
#include "game/game.h"
#include "game/operations/district_signals.h"
#include "game/operations/score_display.h"
#include "platform/lamp_look.h"

namespace morvant {
namespace {

constexpr int kStep = 2;
constexpr int kWindowColumns = 80;
constexpr int kMarkerWidth = 106;  // 80 of 480 columns on a 640-pixel bar
constexpr int kMarkerHeight = 13;
constexpr int kLastShift = 40;         // the window's first column when it ends with slot 5
constexpr int kFirstPictureEnd = 6;    // pages below this are in the first picture only
constexpr int kSecondPictureEnd = 12;  // pages from here on are in the third
constexpr int kCoupler = 9;
constexpr int kEraseOffset = 40;


// The clock tick draws too, so every drawing step holds it off and lets a held tick run
// afterwards.
template <class Step>
void Held(Game& g, Step step) {
  g.p.SuspendClockEvent();
  step();
  g.p.EnableClockEvent();
}

void Sprite(Game& g, int n, int x, int y) {
  const SharedState& s = g.s;
  Held(g, [&] {
    DrawSprite(g, static_cast<int16_t>(n), static_cast<int16_t>(x), static_cast<int16_t>(y),
               s.picturePage, s.scrollCol, s.pictureBase);
  });
}

void CopyPage(Game& g, int page, int slot) {
  PictureOp(g, kCopyPage, static_cast<int16_t>(page), static_cast<int16_t>(slot));
}

int MarkerX(const SharedState& s) {
  return s.scrollCol * 4 / 3;
}

void PutMarker(Game& g, platform::PutMode mode) {
  HidePointer(g);
  g.p.graphics.PutRect(MarkerX(g.s), g.s.overviewBarY, g.ops.barSave, mode);
  ShowPointer(g);
}

void FillSlots(Game& g) {
  const SharedState& s = g.s;
  Held(g, [&] {
    for (int i = 0; i < kWorkSlots; ++i) CopyPage(g, s.picturePage - s.pictureBase + i, i);
  });
  ShowPointer(g);
}

int PictureFor(int page) {
  if (page < kFirstPictureEnd) return 1;
  return page >= kSecondPictureEnd ? 3 : 2;
}

// The coupler mark two segments right of vehicle k, if there is one.
int CouplerOf(const SharedState& s, int k) {
  const int q = Seg(s, RightOf(s, RightOf(s, s.vehSegment[k])));
  return (q && s.segCoupling[q] >= 1) ? q : 0;
}

int VehiclePicture(const SharedState& s, int k, int segment) {
  const int v = k < kEngine ? k : 0;
  return 10 * s.segSlope[segment] + v + 10;
}

// Pictures of the scene, `offset` 0 to draw them, 40 for their erase pictures.
void Switches(Game& g, int offset) {
  const SharedState& s = g.s;
  for (int i = 1; i <= s.switchCount && i <= kMaxSwitches; ++i)
    Sprite(g, s.swState[i] + offset, s.swHitX[i], s.swHitY[i] - 12);
}

void Signals(Game& g) {
  const SharedState& s = g.s;
  for (int i = 1; i <= s.signalCount && i <= kMaxSignals; ++i)
    Sprite(g, s.sigAspect[i], s.sigX[i] / 8, s.sigY[i] - 2);
}

void Couplers(Game& g, int offset) {
  const SharedState& s = g.s;
  for (int k = 1; k <= kMaxVehicles; ++k) {
    const int q = CouplerOf(s, k);
    if (q) Sprite(g, kCoupler + offset, s.segX[q], s.segY[q] - 12);
  }
}

void Vehicles(Game& g, int offset) {
  const SharedState& s = g.s;
  for (int k = 1; k <= kMaxVehicles; ++k) {
    const int segment = Seg(s, s.vehSegment[k]);
    if (segment)
      Sprite(g, VehiclePicture(s, k, segment) + offset, s.segX[segment], s.segY[segment] - 12);
  }
}

}  // namespace

void MarkView(Game& g) {
  SharedState& s = g.s;
  OperationsState& ops = g.ops;
  HidePointer(g);
  const int x = MarkerX(s);
  ops.barSave = g.p.graphics.SaveRect(x, s.overviewBarY, x + kMarkerWidth - 1,
                                      s.overviewBarY + kMarkerHeight - 1);
  g.p.graphics.PutRect(x, s.overviewBarY, ops.barSave, platform::PutMode::Inverted);
  ShowPointer(g);
  DrawScene(g);
  ops.followLeft = static_cast<int16_t>(s.scrollCol + 8 * s.scrollMargin);
  ops.followRight = static_cast<int16_t>(s.scrollCol - 8 * s.scrollMargin + kWindowColumns);
  // A view that jumped to an odd column moves in odd steps and never meets 0 or 40
  // exactly; shifting once the window is within a step of the edge keeps it inside the
  // working area either way.
  if (s.pageShift > kLastShift - kStep && s.picturePage < s.pageMax) {
    PageShiftRight(g);
  } else if (s.pageShift < kStep && s.picturePage > 0) {
    PageShiftLeft(g);
  }
  ShowPointer(g);
}

void UnmarkView(Game& g) {
  PutMarker(g, platform::PutMode::Overwrite);
}

void RemarkView(Game& g) {
  PutMarker(g, platform::PutMode::Inverted);
}

void ScrollStep(Game& g, int direction) {
  SharedState& s = g.s;
  const bool left = direction == s.dirCodeLeft;
  UnmarkView(g);
  const int limit = left ? 0 : s.scrollMax;
  if (s.scrollCol == limit) {
    RemarkView(g);
    return;
  }
  // Two columns, or what is left to the end: an odd column must not step past it.
  const int step =
      left ? -std::min(kStep, int{s.scrollCol}) : std::min(kStep, s.scrollMax - s.scrollCol);
  s.scrollCol = static_cast<int16_t>(s.scrollCol + step);
  s.pageShift = static_cast<int16_t>(s.pageShift + step);
  MarkView(g);
}

void ScrollPage(Game& g, int direction) {
  const bool left = direction == g.s.dirCodeLeft;
  const int t = g.s.scrollCol + (left ? -kWindowColumns : kWindowColumns);
  ScrollTo(g, static_cast<int16_t>(t));
}

void ScrollTo(Game& g, int16_t column) {
  SharedState& s = g.s;
  if (column <= 0) {
    if (s.scrollCol == 0) return;
    UnmarkView(g);
    HidePointer(g);
    LoadPicture(g, 1);
    Held(g, [&] {
      for (int i = 0; i < kWorkSlots; ++i) CopyPage(g, i, i);
    });
    s.scrollCol = 0;
    s.pageShift = 0;
    s.picturePage = 0;
    ShowPointer(g);
  } else if (column >= s.scrollMax) {
    if (s.scrollCol == s.scrollMax) return;
    UnmarkView(g);
    HidePointer(g);
    LoadPicture(g, 3);
    s.scrollCol = s.scrollMax;
    s.pageShift = kLastShift;
    s.picturePage = s.pageMax;
    FillSlots(g);
  } else {
    UnmarkView(g);
    HidePointer(g);
    s.scrollCol = column;
    s.picturePage = static_cast<int16_t>(column / kPageBytes);
    s.pageShift = static_cast<int16_t>(column - kPageBytes * s.picturePage);
    // Loaded even when it is the loaded one already.
    LoadPicture(g, static_cast<int16_t>(PictureFor(s.picturePage)));
    FillSlots(g);
  }
  MarkView(g);
}

void KeepInView(Game& g, int16_t x, int direction) {
  const SharedState& s = g.s;
  const bool left = direction == s.dirCodeLeft;
  const OperationsState& ops = g.ops;
  const int margin = 8 * s.scrollMargin;
  if (left) {
    if (x < ops.followLeft || x > s.scrollCol + kWindowColumns)
      ScrollTo(g, static_cast<int16_t>(x - margin));
  } else {
    if (x < s.scrollCol || x > ops.followRight)
      ScrollTo(g, static_cast<int16_t>(x + margin - kWindowColumns));
  }
}

// The window has reached the right end of the working area: the slots move one page
// left and the page beyond comes into slot 5. Crossing into the next picture's own pages
// loads it; the page asked of the old picture first is one it does not hold, so slot 5
// is filled again from the new one.
void PageShiftRight(Game& g) {
  SharedState& s = g.s;
  HidePointer(g);
  Held(g, [&] {
    for (int i = 0; i < kWorkSlots - 1; ++i) PictureOp(g, kCopySlot, int16_t(i + 1), int16_t(i));
    CopyPage(g, s.picturePage - s.pictureBase + kWorkSlots, kWorkSlots - 1);
  });
  ++s.picturePage;
  s.pageShift = static_cast<int16_t>(s.pageShift - kPageBytes);
  const bool intoSecond = s.picturePage == 7 && s.pictureBase == 0;
  const bool intoThird = s.picturePage == 13 && s.pictureBase == 6;
  if (intoSecond || intoThird) {
    LoadPicture(g, intoSecond ? 2 : 3);
    Held(g, [&] { CopyPage(g, 6, kWorkSlots - 1); });
  }
  ShowPointer(g);
}

void PageShiftLeft(Game& g) {
  SharedState& s = g.s;
  HidePointer(g);
  Held(g, [&] {
    for (int i = kWorkSlots - 2; i >= 0; --i) PictureOp(g, kCopySlot, int16_t(i), int16_t(i + 1));
    CopyPage(g, s.picturePage - s.pictureBase - 1, 0);
  });
  --s.picturePage;
  s.pageShift = static_cast<int16_t>(s.pageShift + kPageBytes);
  const bool intoFirst = s.picturePage == 5 && s.pictureBase == 6;
  const bool intoSecond = s.picturePage == 11 && s.pictureBase == 12;
  if (intoFirst || intoSecond) {
    LoadPicture(g, intoFirst ? 1 : 2);
    Held(g, [&] { CopyPage(g, 5, 0); });
  }
  ShowPointer(g);
}

void LoadPicture(Game& g, int16_t number) {
  if (number < 1 || number > 3) return;
  Held(g, [&] { PictureOp(g, kLoadPicture, number, 0); });
  g.s.pictureBase = static_cast<int16_t>(6 * (number - 1));
  SetDistrictSignals(g, number);
}

void DrawScenePictures(Game& g) {
  g.ops.lampLookDrawn = platform::SignalShapesChanges();
  HidePointer(g);
  Switches(g, 0);
  Signals(g);
  Couplers(g, 0);
  Vehicles(g, 0);
  ShowPointer(g);
}

void DrawScene(Game& g) {
  DrawScenePictures(g);
  HidePointer(g);
  Held(g, [&] { PictureOp(g, kShowWindow, g.s.pageShift, 0); });
  ShowPointer(g);
  ShowScore(g);
}

bool RedrawIfLampLookChanged(Game& g) {
  if (g.ops.lampLookDrawn == platform::SignalShapesChanges()) return false;
  DrawScene(g);
  return true;
}

// Signals are not erased: the next scene draws their lamps over them.
void EraseScene(Game& g) {
  HidePointer(g);
  Switches(g, kEraseOffset);
  Couplers(g, kEraseOffset);
  Vehicles(g, kEraseOffset);
  ShowPointer(g);
}

void EraseVehicles(Game& g) {
  HidePointer(g);
  Couplers(g, kEraseOffset);
  Vehicles(g, kEraseOffset);
  ShowPointer(g);
}

}  // namespace morvant
