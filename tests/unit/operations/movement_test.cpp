// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/movement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "game/operations/operations.h"
#include "movement_fixture.h"
#include "platform/keyboard.h"

namespace morvant {
namespace {

using Placement = std::vector<std::pair<int, int>>;  // vehicle, segment

class MoveTest : public testing::TrackTest {
 protected:
  MoveTest() { Track(1, 60); }

  // Couplings are given by the segment midway between two vehicles, so vehicles on 26 and 30 are
  // joined through 28. The order within the lists does not matter, but nothing checks that a
  // coupling has a vehicle on both sides.
  void Lay(const Placement& vehicles, const std::vector<int>& couplings) {
    for (auto [v, segment] : vehicles) Place(v, segment);
    for (int segment : couplings) Couple(segment);
  }
  std::set<int> Marks() const {
    std::set<int> marks;
    for (int i = 1; i <= 60; ++i)
      if (tg.game->s.segCoupling[i]) marks.insert(i);
    return marks;
  }
  // Checks the position from both sides, because the state holds it twice: by vehicle in
  // vehSegment and by segment in segOccupant. A move that updates just one of them fails here.
  void ExpectAt(const Placement& vehicles) {
    const SharedState& s = g().s;
    for (auto [v, segment] : vehicles) {
      EXPECT_EQ(s.vehSegment[v], segment) << "vehicle " << v;
      EXPECT_EQ(s.segOccupant[segment], v) << "segment " << segment;
    }
  }
  // ExpectAt looks only where vehicles should be; this count also catches an occupant left on a
  // segment the train has vacated.
  int Occupied() const {
    int n = 0;
    for (int i = 1; i <= 60; ++i) n += tg.game->s.segOccupant[i] != 0;
    return n;
  }
};

struct Advance {
  std::string name;
  Placement before;
  std::vector<int> couplings;
  int direction;  // 1 right, 2 left
  Placement after;
  std::set<int> marksAfter;
};

class AdvanceTest : public MoveTest, public ::testing::WithParamInterface<Advance> {};

TEST_P(AdvanceTest, MovesTheWholeTrainOneSegmentWithItsCouplers) {
  const Advance& c = GetParam();
  Lay(c.before, c.couplings);
  g().s.lastDirection = static_cast<int16_t>(c.direction);
  g().s.whistleDue = 0;
  MoveTrain(g(), c.direction);
  ExpectAt(c.after);
  EXPECT_EQ(Occupied(), static_cast<int>(c.after.size()));
  EXPECT_EQ(Marks(), c.marksAfter);
  EXPECT_EQ(g().s.penaltyPoints, 0);
  EXPECT_EQ(g().s.whistleDue, -1);  // every advance asks for the whistle again
}

INSTANTIATE_TEST_SUITE_P(
    Trains, AdvanceTest,
    ::testing::Values(Advance{"EngineAloneLeft", {{10, 30}}, {}, 2, {{10, 29}}, {}},
                      Advance{"EngineAloneRight", {{10, 30}}, {}, 1, {{10, 31}}, {}},
                      Advance{"ThreeVehiclesRight",
                              {{1, 22}, {2, 26}, {10, 30}},
                              {24, 28},
                              1,
                              {{1, 23}, {2, 27}, {10, 31}},
                              {25, 29}},
                      Advance{"ThreeVehiclesLeft",
                              {{1, 22}, {2, 26}, {10, 30}},
                              {24, 28},
                              2,
                              {{1, 21}, {2, 25}, {10, 29}},
                              {23, 27}},
                      Advance{"ACarLeftStandingStaysWhereItIs",
                              {{10, 30}, {9, 34}, {5, 45}},
                              {32},
                              2,
                              {{10, 29}, {9, 33}, {5, 45}},
                              {31}}),
    [](const auto& info) { return info.param.name; });

TEST_F(MoveTest, EveryChangeOfDirectionCostsAPointAndSoDoesTheFirstMove) {
  Place(10, 30);
  // lastDirection starts at 0, which matches neither direction, so move 0 already costs a point.
  // After that the direction changes at moves 2, 3 and 5, giving 4 in all.
  const int moves[] = {1, 1, 2, 1, 1, 2, 2};
  const int penalties[] = {1, 1, 2, 3, 3, 4, 4};
  for (int i = 0; i < 7; ++i) {
    g().s.whistleDue = 0;
    MoveTrain(g(), moves[i]);
    EXPECT_EQ(g().s.penaltyPoints, penalties[i]) << "move " << i;
    EXPECT_EQ(g().s.lastDirection, moves[i]);
  }
}

struct Contact {
  std::string name;
  int direction;
  int carAt;  // the engine stands on 30
  int engineAfter;
  int couplingAt;  // 0: none
};

class ContactTest : public MoveTest, public ::testing::WithParamInterface<Contact> {};

// Contact is a distance of exactly four segments before the move: from 30 a car on 34 is coupled
// at 32 and the engine stays put. With the car on 35 the engine steps to 31, and although the
// distance is now four, coupling waits for the next request.
TEST_P(ContactTest, CouplesACarFourSegmentsAheadInsteadOfMoving) {
  const Contact& c = GetParam();
  Lay({{10, 30}, {3, c.carAt}}, {});
  g().s.lastDirection = static_cast<int16_t>(c.direction);
  MoveTrain(g(), c.direction);
  EXPECT_EQ(g().s.vehSegment[kEngine], c.engineAfter);
  EXPECT_EQ(g().s.vehSegment[3], c.carAt);
  EXPECT_EQ(Marks(), c.couplingAt ? std::set<int>{c.couplingAt} : std::set<int>{});
  EXPECT_EQ(g().ops.trainLength, c.couplingAt ? 2 : 1);
  EXPECT_EQ(g().ops.couplingKind, c.couplingAt ? 1 : 0);
  EXPECT_EQ(g().s.consistChanged, 0);  // the panel was redrawn
}

INSTANTIATE_TEST_SUITE_P(Cars, ContactTest,
                         ::testing::Values(Contact{"RightJustAhead", 1, 34, 30, 32},
                                           Contact{"LeftJustAhead", 2, 26, 30, 28},
                                           Contact{"RightOneFurther", 1, 35, 31, 0},
                                           Contact{"LeftOneFurther", 2, 25, 29, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MoveTest, ApproachesACarOneSegmentAtATimeThenCouplesIt) {
  Lay({{10, 30}, {3, 37}}, {});
  // Three steps take the engine from 30 to 33, four short of the car on 37; the fourth request
  // couples at 35 instead of moving.
  for (int i = 0; i < 4; ++i) {
    g().s.whistleDue = 0;
    MoveTrain(g(), Right());
  }
  EXPECT_EQ(g().s.vehSegment[kEngine], 33);
  EXPECT_EQ(Marks(), (std::set<int>{35}));
  g().s.whistleDue = 0;
  MoveTrain(g(), Right());  // now the pair moves together
  ExpectAt({{10, 34}, {3, 38}});
  EXPECT_EQ(Marks(), (std::set<int>{36}));
}

TEST_F(MoveTest, TheLastStepBeforeTheEndIsFreeAndTheNextOneHitsTheEnd) {
  Place(10, 2);
  g().s.lastDirection = static_cast<int16_t>(Left());
  g().s.whistleDue = -1;
  MoveTrain(g(), Left());
  EXPECT_EQ(g().s.vehSegment[kEngine], 1);
  EXPECT_EQ(g().s.penaltyPoints, 0);
  // Segment 1 has no left neighbour, so this request leaves the engine where it is and costs 25
  // points. The direction was preset to left, so the whole sum comes from hitting the end.
  MoveTrain(g(), Left());
  EXPECT_EQ(g().s.vehSegment[kEngine], 1);
  EXPECT_EQ(g().s.penaltyPoints, 25);
}

// The window's rows of the schematic, without the panel figures a move redraws.
std::vector<uint8_t> Window(const Game& game) {
  // Byte offsets of rows 168 to 367, the end being exclusive. The same span is cut from each
  // plane, so a leftover in a single plane still makes two snapshots differ.
  constexpr int kFirst = 168 * platform::kBytesPerLine, kEnd = 368 * platform::kBytesPerLine;
  std::vector<uint8_t> rows;
  for (const auto& plane : game.p.video.plane)
    rows.insert(rows.end(), plane.begin() + kFirst, plane.begin() + kEnd);
  return rows;
}

TEST_F(MoveTest, AMovedTrainLeavesNoTrailBehind) {
  Lay({{kCaboose, 26}, {kEngine, 30}}, {28});
  DrawScene(g());
  const std::vector<uint8_t> before = Window(g());
  MoveTrain(g(), Right());
  EXPECT_NE(Window(g()), before);
  MoveTrain(g(), Left());
  EXPECT_EQ(Window(g()), before);
}

TEST_F(MoveTest, KeysTypedDuringAMoveAreThrownAway) {
  Place(10, 30);
  tg.host.Key('D');
  MoveTrain(g(), Right());
  EXPECT_EQ(g().s.vehSegment[kEngine], 31);
  EXPECT_TRUE(g().p.Inkey().empty());
}

TEST_F(MoveTest, AMoveThatScrollsTheViewEndsWithoutTheFlushOrTheWorkCheck) {
  // The engine runs home near the right edge of the window.
  Track(565, 580, 65);
  g().s.carsRemaining = 0;
  // Segment 572 lies at column 65 + 7 = 72, so the step to 573 brings the engine to column 73,
  // close enough to the edge of the 80 columns to scroll the view.
  Place(kEngine, 572);
  Place(kCaboose, 560);
  Track(555, 564, 40);
  tg.host.Key('D');
  MoveTrain(g(), Right());
  EXPECT_EQ(g().s.vehSegment[kEngine], 573);
  EXPECT_EQ(g().s.scrollCol, 2);
  EXPECT_EQ(g().s.assignmentOver, 0);
  // The D survives because the scroll ends the move early; a move that stays within the view would
  // have emptied the keyboard.
  EXPECT_EQ(g().p.Inkey(), "D");
}

TEST_F(MoveTest, ArrivingHomeWithoutScrollingChecksTheWorkAtOnce) {
  // Here 573 is at column 28, well inside the window, so the move runs to its end and the work
  // check sets assignmentOver.
  Track(565, 580, 20);
  Track(555, 564, 40);
  Track(41, 502, 0);  // the main line, lined through
  g().s.carsRemaining = 0;
  Place(kEngine, 572);
  Place(kCaboose, 560);
  MoveTrain(g(), Right());
  EXPECT_EQ(g().s.vehSegment[kEngine], 573);
  EXPECT_EQ(g().s.assignmentOver, -1);
}

TEST_F(MoveTest, TheMoveKeysMoveTheTrainUntilTheAssignmentIsOver) {
  SharedState& s = g().s;
  s.crewId = "JONES";
  Place(kEngine, 30);
  // One key each time the game looks for input, as a player types between moves.
  for (uint8_t scan : {platform::key::kRight, platform::key::kRight, platform::key::kLeft})
    tg.host.AtIdle([this, scan] { tg.host.Key(0, scan); });
  // The flag is set before the key arrives, so this last left is ignored: the engine went 30, 31,
  // 32, 31 and must stay on 31.
  tg.host.AtIdle([this] {
    g().s.assignmentOver = -1;
    tg.host.Key(0, platform::key::kLeft);
  });
  tg.host.AtIdle([this] { tg.host.Key('M'); });
  RunOperations(g());
  EXPECT_EQ(s.exitCode, 0);
  EXPECT_EQ(s.vehSegment[kEngine], 31);
  EXPECT_EQ(s.penaltyPoints, 2);  // the first move and the change of direction
}

// The seams with the dispatcher: a move asked at a dispatcher segment may draw an order
// to clear the main, which takes the place of the move; and the advance that takes the
// train past a granted signal puts it back to stop.
TEST_F(MoveTest, AnOrderToClearTheMainTakesThePlaceOfTheMoveThatDrewIt) {
  SharedState& s = g().s;
  Place(kEngine, 30);
  s.dispatchSegA = 30;
  // The clock must be on, since OrderClearMain makes no draw while it is off.
  s.clockOn = -1;
  s.clockHour = 9;
  for (int seed = 1;; ++seed) {  // the draw of this request succeeds
    platform::Random r;
    r.Seed(seed);
    // Truncation lets draws below 0.4 through: 0.399 gives 3 and 0.4 gives 4. The trial generator
    // is separate, so the game's own, seeded alike, still has this number as its next draw.
    if (static_cast<int>(r.Next() * 10) <= 3) {
      g().p.random.Seed(seed);
      break;
    }
  }
  MoveTrain(g(), Right());
  EXPECT_EQ(s.vehSegment[kEngine], 30);
  EXPECT_EQ(s.clearMainPending, -1);
  // The order raises this flag to -1 and the move lowers it again, while clearMainPending stays at
  // -1 until the order is settled.
  EXPECT_EQ(g().ops.clearMainOrdered, 0);
  EXPECT_EQ(s.lastDirection, 0);
  EXPECT_EQ(s.penaltyPoints, 0);
  // With the order pending the next request moves the train.
  MoveTrain(g(), Right());
  EXPECT_EQ(s.vehSegment[kEngine], 31);
}

TEST_F(MoveTest, TheAdvancePastAGrantedSignalPutsItBackToStop) {
  // The signal on 30 stays granted while the engine is within one segment of it. So 31 to 32 and
  // 29 to 28 return it, while 30 to 31 and 28 to 29 do not.
  struct Case {
    int engineAt, direction;
    bool returned;
  } cases[] = {{31, 1, true}, {29, 2, true}, {30, 1, false}, {28, 1, false}};
  SharedState& s = g().s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engineAt);
    // Place only writes the new segment, so the engine of the previous case would otherwise remain
    // as a second occupant.
    for (int k = 1; k <= 60; ++k) s.segOccupant[k] = 0;
    Place(kEngine, c.engineAt);
    s.sigSegment[10] = 30;
    s.sigCode[10] = 2;
    s.sigAspect[10] = 1;  // granted
    s.segIndicator[30] = 0;
    g().ops.grantedSignal = 10;
    s.signalRequestPending = -1;
    MoveTrain(g(), c.direction);
    EXPECT_EQ(s.signalRequestPending, c.returned ? 0 : -1);
    EXPECT_EQ(s.sigAspect[10], c.returned ? 3 : 1);
    EXPECT_EQ(s.segIndicator[30], c.returned ? 2 : 0);
  }
}

// Processor time of one move with its redraw, the figure the game's pace rests on.
TEST_F(MoveTest, OneMoveWithItsRedrawTakesLittleProcessorTime) {
  Lay({{1, 18}, {2, 22}, {3, 26}, {10, 30}, {9, 34}}, {20, 24, 28, 32});
  std::vector<double> ms;
  for (int i = 0; i < 200; ++i) {
    g().s.whistleDue = 0;
    const std::clock_t start = std::clock();
    // Ten moves right, then ten left, in turn: the engine shuttles between 30 and 40 and the train
    // stays away from both ends of the track.
    MoveTrain(g(), (i / 10) % 2 ? Left() : Right());
    ms.push_back(1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
  }
  std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
  const double median = ms[ms.size() / 2];
  RecordProperty("median_move_ms", std::to_string(median));
  std::printf("median processor time of a move with its redraw: %.3f ms\n", median);
  EXPECT_LT(median, 20.0);  // generous, so that sanitizer builds pass too
}

}  // namespace
}  // namespace morvant

namespace morvant::testing {
namespace {

// The window's pixels, as the player sees the schematic.
std::vector<int> Window(const platform::Video& v) {
  std::vector<int> pixels;
  for (int y = 168; y <= 367; ++y) {
    for (int x = 0; x < 640; ++x) pixels.push_back(v.Pixel(x, y));
  }
  return pixels;
}

TEST_F(MoveTest, AMoveLeavesNothingBehindWhereTheTrainStood) {
  Lay({{10, 30}, {9, 26}}, {28});
  DrawScene(g());
  const std::vector<int> before = Window(g().p.video);
  for (int direction : {1, 1, 1, 2, 2, 2}) {
    g().s.whistleDue = 0;
    MoveTrain(g(), direction);
  }
  // The pictures are comparable only if the train is back where it began, so a wrong position
  // stops the test here.
  ASSERT_EQ(g().s.vehSegment[kEngine], 30);
  EXPECT_EQ(Window(g().p.video), before);
}

}  // namespace
}  // namespace morvant::testing
