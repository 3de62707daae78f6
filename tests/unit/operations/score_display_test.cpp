// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/score_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/devices/text.h"
#include "support/test_host.h"
#include "support/case_name.h"

namespace morvant {
namespace {

// The bytes of `cells` text cells at a text column and pixel row, all planes.
std::vector<uint8_t> Cells(const Game& g, int column, int row, int cells) {
  // Columns count from 1 and a screen line is 80 bytes, one per cell, so column 75 at row 9 starts
  // at byte 9 * 80 + 74 = 794 of each plane.
  std::vector<uint8_t> bytes;
  for (const auto& plane : g.p.video.plane)
    for (int line = row; line < row + 10; ++line)
      for (int c = column - 1; c < column - 1 + cells; ++c) bytes.push_back(plane[line * 80 + c]);
  return bytes;
}

// Draws the expected text in a game of its own, at the same place, so that its bytes can be
// compared directly with those ShowScore drew.
std::vector<uint8_t> Drawn(const std::string& text, int column, int row) {
  testing::TestGame reference;
  DrawText(reference.g(), text, column, row, 7, 1, 0);
  return Cells(reference.g(), column, row, static_cast<int>(text.size()));
}

struct ScoreCase {
  int credits, penalties, earned;
  std::string creditText, penaltyText, earnedText;
};

class ScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTest, DrawsFourDigitFiguresAndNeverAnEarnedScoreBelowZero) {
  const ScoreCase& c = GetParam();
  testing::TestGame tg;
  SharedState& s = tg.g().s;
  s.creditPoints = static_cast<int16_t>(c.credits);
  s.penaltyPoints = static_cast<int16_t>(c.penalties);
  s.carsRemaining = 13;
  ShowScore(tg.g());
  EXPECT_EQ(s.earnedCredits, c.earned);
  EXPECT_EQ(Cells(tg.g(), 75, 9, 4), Drawn(c.creditText, 75, 9));
  EXPECT_EQ(Cells(tg.g(), 75, 23, 4), Drawn(c.penaltyText, 75, 23));
  EXPECT_EQ(Cells(tg.g(), 75, 37, 4), Drawn(c.earnedText, 75, 37));
  // Only the last digit of the 13 cars is shown.
  EXPECT_EQ(Cells(tg.g(), 78, 123, 1), Drawn("3", 78, 123));
}

// The second case would earn -250 and is held at 0. In the third, 12345 - 2345 leaves 10000 in
// earnedCredits, but the screen keeps just the last four digits, 0000; likewise 12345 appears as
// 2345.
INSTANTIATE_TEST_SUITE_P(Figures, ScoreTest,
                         ::testing::Values(ScoreCase{1234, 56, 1178, "1234", "0056", "1178"},
                                           ScoreCase{100, 350, 0, "0100", "0350", "0000"},
                                           ScoreCase{12345, 2345, 10000, "2345", "2345", "0000"}),
    [](const auto& info) { return testing::CaseName("credits " + std::to_string(info.param.credits) + " penalties " + std::to_string(info.param.penalties)); });

TEST(ShowScore, LeavesTheCarsFigureToTheDueTimeWhileAnOrderIsPending) {
  testing::TestGame tg;
  tg.g().s.clearMainPending = -1;
  tg.g().s.carsRemaining = 5;
  // Taken before the call, because the cell has to stay as it was, whatever it held.
  const std::vector<uint8_t> before = Cells(tg.g(), 78, 123, 1);
  ShowScore(tg.g());
  EXPECT_EQ(Cells(tg.g(), 78, 123, 1), before);
}

}  // namespace
}  // namespace morvant
