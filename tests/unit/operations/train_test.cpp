// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/train.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/devices/sprites/sprite_set.h"
#include "support/test_host.h"
#include "support/case_name.h"

namespace morvant {
namespace {

// Sixty segments leave room past the longest train in these cases, whose tenth vehicle stands on
// segment 37 with a stray coupling mark on 39.
constexpr int kTrack = 60;

// Vehicles on one straight track of 60 segments, 1 at the left end.
class TrainTest : public ::testing::Test {
 protected:
  // The loop gives segment 1 a left link of 0 and segment 60 a right link of 0, which stand for
  // the end of the track. A link broken by a switch is -1 instead, as the cuts in MakeUp set it.
  TrainTest() {
    SharedState& s = g().s;
    s.segmentCount = kTrack;
    for (int i = 1; i <= kTrack; ++i) {
      s.segLeft[i] = static_cast<int16_t>(i - 1);
      s.segRight[i] = static_cast<int16_t>(i == kTrack ? 0 : i + 1);
    }
  }
  Game& g() { return tg.g(); }
  void Place(int vehicle, int segment) {
    g().s.vehSegment[vehicle] = static_cast<int16_t>(segment);
    g().s.segOccupant[segment] = static_cast<int16_t>(vehicle);
  }
  // The mark lies on the segment midway between two vehicles, which stand four segments apart when
  // coupled: a mark on 19 joins the vehicles on 17 and 21.
  void Couple(int segment) { g().s.segCoupling[segment] = 1; }

  testing::TestGame tg;
};

struct MakeUp {
  std::string name;
  std::vector<std::pair<int, int>> vehicles;  // vehicle, segment
  std::vector<int> couplings;
  // The second number is the value written to that right link, -1 in the one case that has a cut.
  std::vector<std::pair<int, int>> cuts;  // segment whose right link is cut
  std::vector<int> consist;
  int left, right;
};

class MakeUpTest : public TrainTest, public ::testing::WithParamInterface<MakeUp> {};

TEST_P(MakeUpTest, FindsTheVehiclesCoupledToTheEngineLeftToRight) {
  const MakeUp& c = GetParam();
  for (auto [v, segment] : c.vehicles) Place(v, segment);
  for (int segment : c.couplings) Couple(segment);
  for (auto [segment, link] : c.cuts) g().s.segRight[segment] = static_cast<int16_t>(link);
  ComputeTrain(g());
  const OperationsState& ops = g().ops;
  // A wrong length has to stop the test here, since the loop below would go on to compare entries
  // that do not belong to the train. consistSegment counts from 1, hence the k + 1.
  ASSERT_EQ(ops.trainLength, static_cast<int>(c.consist.size()));
  for (size_t k = 0; k < c.consist.size(); ++k)
    EXPECT_EQ(g().s.consistSegment[k + 1], c.consist[k]);
  EXPECT_EQ(ops.trainLeftCar, c.left);
  EXPECT_EQ(ops.trainRightCar, c.right);
}

std::vector<std::pair<int, int>> TenVehicles() {
  std::vector<std::pair<int, int>> v;
  // Vehicle k stands on 4k - 3, so the ten are on 1, 5, 9 and so on up to 37, and the gaps between
  // them have their midpoints on 3, 7 and so on up to 35.
  for (int k = 1; k <= 10; ++k) v.push_back({k, 4 * k - 3});
  return v;
}

// A vehicle belongs only if a mark, an unbroken route and a neighbour all lead to it. Car 3 on 25
// has no mark on 23, and car 5 on 29 none on 27. The engine on 3 has a mark on 1 but no track
// beyond. The cut after 22 hides the mark on 23. The mark on 39 follows the last vehicle and must
// not add an eleventh.
INSTANTIATE_TEST_SUITE_P(
    Trains, MakeUpTest,
    ::testing::Values(MakeUp{"EngineAlone", {{10, 21}, {3, 25}}, {}, {}, {21}, 10, 10},
                      MakeUp{"CarsBothSidesAndOneLeftStanding",
                             {{2, 13}, {1, 17}, {10, 21}, {9, 25}, {5, 29}},
                             {15, 19, 23},
                             {},
                             {13, 17, 21, 25},
                             2,
                             9},
                      MakeUp{"MarkAtTheEndOfTheTrack", {{10, 3}}, {1}, {}, {3}, 10, 10},
                      MakeUp{
                          "RouteCutByASwitch", {{10, 21}, {4, 25}}, {23}, {{22, -1}}, {21}, 10, 10},
                      MakeUp{"TenVehiclesAndAStrayMark",
                             TenVehicles(),
                             {3, 7, 11, 15, 19, 23, 27, 31, 35, 39},
                             {},
                             {1, 5, 9, 13, 17, 21, 25, 29, 33, 37},
                             1,
                             10}),
    [](const auto& info) { return info.param.name; });

// Which consist-panel picture the screen shows at a byte column of line 383, or 0.
int CellAt(const Game& g, int column) {
  // Tries the panel pictures in turn and returns the first whose 8 bytes by 26 lines match in all
  // four planes. The picture stores its planes in the opposite order to the screen, so picture
  // plane k is compared with screen plane 3 - k.
  for (int n = 89; n <= 99; ++n) {
    const sprites::Picture& pic = sprites::Get(n);
    bool same = true;
    for (int k = 0; k < 4 && same; ++k)
      for (int r = 0; r < 26 && same; ++r)
        for (int b = 0; b < 8 && same; ++b)
          same = g.p.video.plane[3 - k][(383 + r) * 80 + column + b] == pic.planes[k][r * 8 + b];
    if (same) return n;
  }
  return 0;
}

struct PanelCase {
  std::vector<std::pair<int, int>> vehicles;
  std::vector<int> couplings;
  std::vector<int> cells;  // picture of each of the ten cells
};

class PanelTest : public TrainTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelTest, CentresTheTrainWithTheLeftEndOnTheLeft) {
  for (auto [v, segment] : GetParam().vehicles) Place(v, segment);
  for (int segment : GetParam().couplings) Couple(segment);
  // ComputeTrain repaints the panel only when this flag is set, and clears it afterwards. Without
  // this line there would be no cells to compare.
  g().s.consistChanged = -1;
  ComputeTrain(g());
  EXPECT_EQ(g().s.consistChanged, 0);
  // An odd train is moved half a cell, four byte columns, to centre it on the 80-column screen.
  // Three vehicles in cells 4 to 6 cover columns 28 to 51, while two in cells 4 and 5 need no
  // shift and cover 32 to 47; both centre on 40.
  const int shift = g().ops.trainLength % 2 ? -4 : 0;
  for (int cell = 0; cell < 10; ++cell) {
    const int column = 8 * cell + shift;
    if (column < 0) continue;  // cut off at the screen's edge
    EXPECT_EQ(CellAt(g(), column), GetParam().cells[cell]) << "cell " << cell;
  }
}

// Picture 89 fills a cell without a vehicle, 90 is the engine (vehicle 10) and 90 + n is car n, so
// cars 4 and 9 appear as 94 and 99. The case names come from the vehicle counts, which must
// therefore differ.
INSTANTIATE_TEST_SUITE_P(
    Lengths, PanelTest,
    ::testing::Values(
        PanelCase{{{10, 21}}, {}, {89, 89, 89, 89, 89, 90, 89, 89, 89, 89}},
        PanelCase{{{10, 21}, {9, 25}}, {23}, {89, 89, 89, 89, 90, 99, 89, 89, 89, 89}},
        PanelCase{{{4, 17}, {10, 21}, {9, 25}}, {19, 23}, {89, 89, 89, 89, 94, 90, 99, 89, 89, 89}},
        PanelCase{TenVehicles(),
                  {3, 7, 11, 15, 19, 23, 27, 31, 35},
                  {91, 92, 93, 94, 95, 96, 97, 98, 99, 90}}),
    [](const auto& info) { return testing::CaseName(std::to_string(info.param.vehicles.size()) + " vehicles"); });

TEST_F(TrainTest, ThePanelIsLeftAloneUnlessTheMakeUpChanged) {
  Place(10, 21);
  const auto before = g().p.video.plane;
  ComputeTrain(g());
  EXPECT_EQ(g().p.video.plane, before);
  EXPECT_EQ(g().ops.trainLength, 1);
}

// Nothing is placed, yet the length still comes out as 1. Code that needs to know whether there is
// an engine has to look at the end cars, which are 0 here, and not at the length.
TEST_F(TrainTest, AnEngineOffTheLayoutIsATrainOfNothing) {
  ComputeTrain(g());
  EXPECT_EQ(g().ops.trainLength, 1);
  EXPECT_EQ(g().ops.trainLeftCar, 0);
  EXPECT_EQ(g().ops.trainRightCar, 0);
}

}  // namespace
}  // namespace morvant
