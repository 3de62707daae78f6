// SPDX-License-Identifier: GPL-3.0-or-later
// Hand-made tracks for the tests of moves, rules, couplers and scoring: the view set up
// as the loader leaves it (picture files in a temporary directory), any number of
// straight tracks laid at chosen segment numbers, vehicles and couplings placed directly.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "game/devices/font.h"
#include "game/operations/view.h"
#include "platform/headless/screen_text.h"
#include "view_fixture.h"

namespace morvant::testing {

constexpr int kMessageRow = 455;

inline std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

class TrackTest : public ViewTest {
 protected:
  TrackTest() {
    SharedState& s = g().s;
    s.segmentCount = kMaxSegments;
    s.msgAckMode = 1;
    s.speedDelay = 0;
    s.vehDest[kCaboose] = 560;
    s.vehDest[kEngine] = 573;
    // The district boundary signals govern segments no test lays track on.
    for (int signal : {8, 33, 34, 35}) s.sigSegment[signal] = static_cast<int16_t>(580 + signal);
    MarkView(g());
  }

  // Segments from..to linked in a row, the track ending at both ends; one column apart
  // from `column` on.
  void Track(int from, int to, int column = 10) {
    SharedState& s = g().s;
    for (int i = from; i <= to; ++i) {
      s.segLeft[i] = static_cast<int16_t>(i == from ? 0 : i - 1);
      s.segRight[i] = static_cast<int16_t>(i == to ? 0 : i + 1);
      s.segX[i] = static_cast<int16_t>(column + i - from);
      s.segY[i] = 100;
    }
  }
  void Place(int vehicle, int segment) {
    g().s.vehSegment[vehicle] = static_cast<int16_t>(segment);
    g().s.segOccupant[segment] = static_cast<int16_t>(vehicle);
  }
  void Couple(int segment) { g().s.segCoupling[segment] = 1; }
  int Left() const { return 2; }
  int Right() const { return 1; }

  std::string MessageLine() {
    return Trimmed(platform::headless::ReadText(g().p.video, kFont, 1, kMessageRow, 79, true));
  }
  // The message line as it stands at the next moment the game looks for input: during a
  // timed acknowledgement that is when it throws away the keys typed meanwhile.
  void CaptureMessageAtNextIdle() {
    tg.host.AtIdle([this] { shownMessage = MessageLine(); });
  }

  std::string shownMessage;
};

}  // namespace morvant::testing
