// SPDX-License-Identifier: GPL-3.0-or-later
// A small layout for the tests of switches, the dispatcher and the other train, set
// straight into the shared state: a main line 1..60 from left to right at line 100, and
// spurs that the tests attach with switches. The picture files are written and the first
// is in the working slots, as after set-up.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/devices/pictures.h"
#include "game/shell/clock_tick.h"
#include "support/picture_files.h"
#include "support/test_host.h"

namespace morvant::testing {

constexpr int kMainFirst = 1, kMainLast = 60;

class DispatchTest : public ::testing::Test {
 protected:
  DispatchTest() {
    WritePictureFiles();
    SharedState& s = g().s;
    s.scrollMax = 400;
    s.pageMax = 18;
    s.overviewBarY = 151;
    s.dirCodeRight = 1;
    s.dirCodeLeft = 2;
    s.speedDelay = 3;
    s.msgAckMode = 0;
    s.clockOn = -1;
    s.clockHour = 10;
    s.segmentCount = 90;
    s.signalCount = 37;
    s.mainFrom = kMainFirst;
    s.mainTo = kMainLast;
    Chain(kMainFirst, kMainLast, 0, 100);
    PictureOp(g(), 1, 1, 0);
    for (int slot = 0; slot < 6; ++slot) PictureOp(g(), 2, static_cast<int16_t>(slot), slot);
  }
  Game& g() { return tg.g(); }
  SharedState& s() { return tg.g().s; }

  // Segments first..last linked left to right, at columns from `column` on.
  void Chain(int first, int last, int column, int y) {
    for (int k = first; k <= last; ++k) {
      s().segX[k] = static_cast<int16_t>(column + k - first);
      s().segY[k] = static_cast<int16_t>(y);
      s().segLeft[k] = static_cast<int16_t>(k == first ? 0 : k - 1);
      s().segRight[k] = static_cast<int16_t>(k == last ? 0 : k + 1);
    }
  }

  void Place(int vehicle, int segment) {
    s().vehSegment[vehicle] = static_cast<int16_t>(segment);
    s().segOccupant[segment] = static_cast<int16_t>(vehicle);
  }

  void SetSignal(int i, int segment, int code, int aspect) {
    s().sigSegment[i] = static_cast<int16_t>(segment);
    s().sigCode[i] = static_cast<int16_t>(code);
    s().sigAspect[i] = static_cast<int16_t>(aspect);
    s().sigX[i] = static_cast<int16_t>(8 * s().segX[segment]);
    s().sigY[i] = static_cast<int16_t>(s().segY[segment] - 8);
    s().segIndicator[segment] = static_cast<int16_t>(aspect == 3 ? code : 0);
  }

  // The generator's next number lies in [low, low + 0.001): it is seeded so.
  void NextDraw(double low) {
    for (int seed = 1;; ++seed) {
      platform::Random r;
      r.Seed(seed);
      const double next = r.Next();
      if (next >= low && next < low + 0.001) {
        g().p.random.Seed(seed);
        return;
      }
    }
  }

  // The dispatcher's next draw succeeds (or fails), four chances in ten: a draw just
  // under the boundary, or just at it, so that any other odds are caught.
  void NextDrawSucceeds(bool success) { NextDraw(success ? 0.399 : 0.4); }

  // At each of the next acknowledgement waits: note the message line's text and the
  // panel text, then acknowledge.
  void AcknowledgeNoting(std::vector<std::string>& seen, int times = 1) {
    for (int i = 0; i < times; ++i) {
      tg.host.AtIdle([this, &seen] {
        seen.push_back(s().msgText);
        tg.host.Key('A');
      });
    }
  }

  void RunTheClock() {
    g().p.RegisterClockEvent([this] { ClockTick(g()); });
    g().shell.clockHour12 =
        static_cast<int16_t>(s().clockHour > 12 ? s().clockHour - 12 : s().clockHour);
  }

  double Now() { return g().p.Now(); }

  TempDir dir;
  TestGame tg;
};

}  // namespace morvant::testing
