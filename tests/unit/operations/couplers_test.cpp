// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/couplers.h"

#include <gtest/gtest.h>

#include <string>

#include "game/operations/movement.h"
#include "movement_fixture.h"

namespace morvant {
namespace {

constexpr int kListRow = 200;

class CouplerTest : public testing::TrackTest {
 protected:
  CouplerTest() { Track(1, 60); }
  std::string StarOnList() {
    return platform::headless::ReadText(g().p.video, kFont, 25, kListRow, 1, false);
  }
  // A car to set out on segment 14, listed on the switch list.
  void SetOutCar(int car) {
    SharedState& s = g().s;
    s.vehDest[car] = 14;
    s.vehKind[car] = "S";
    s.vehListY[car] = kListRow;
    s.carCount = 1;
    s.carsRemaining = 1;
  }
};

// Vehicles stand four segments apart with their coupler midway, so 10 and 14 give coupler 12, and
// 30 and 34 give 32. G operates the coupler on offer at that moment: 12 turns from 0 to 1, while
// 32, which was passed over, keeps its 1.
TEST_F(CouplerTest, TheCursorCyclesThroughTheOperableCouplersUntilGoChoosesOne) {
  SharedState& s = g().s;
  Place(1, 10);
  Place(2, 14);  // coupler 12, not coupled
  Place(kEngine, 30);
  Place(kCaboose, 34);
  Couple(32);
  Place(3, 50);  // nothing stands right of it: no coupler to offer
  for (char key : {'C', 'C', 'G'}) tg.host.Key(static_cast<uint8_t>(key));
  SelectCoupler(g());
  EXPECT_EQ(g().ops.selCoupler, 12);  // offered 12, 32, then 12 again
  EXPECT_EQ(s.segCoupling[12], 1);
  EXPECT_EQ(s.segCoupling[32], 1);
  // Segment 12 is laid at column 21, so the cursor belongs at x = 21 * 8 - 6 = 162 and y = 100 +
  // 152 = 252.
  EXPECT_EQ(g().ops.cursorX, s.segX[12] * 8 - 6);
  EXPECT_EQ(g().ops.cursorY, s.segY[12] + 152);
  EXPECT_EQ(g().ops.couplingKind, 0);
}

TEST_F(CouplerTest, AnotherCommandEndsTheSelectionAndIsCarriedOut) {
  Place(kEngine, 30);
  Place(kCaboose, 34);
  g().s.whistleDue = -1;
  tg.host.Key('H');
  SelectCoupler(g());
  EXPECT_EQ(g().s.whistleDue, 0);
  EXPECT_EQ(g().s.segCoupling[32], 0);
}

TEST_F(CouplerTest, ACouplerOutsideTheWindowIsNotOfferedAndNoInputIsRead) {
  Track(100, 140, 90);  // beyond the 80 columns in view
  Place(kEngine, 110);
  Place(kCaboose, 114);
  tg.host.Key('G');
  SelectCoupler(g());
  EXPECT_EQ(g().ops.couplerFound, 0);
  EXPECT_EQ(g().s.segCoupling[112], 0);
  // G is still queued afterwards, which shows that with no coupler to offer the selection returns
  // before it takes a key.
  EXPECT_EQ(g().p.Inkey(), "G");
}

TEST_F(CouplerTest, UncouplingACarOnItsDestinationCreditsItOnce) {
  SharedState& s = g().s;
  SetOutCar(1);
  Place(1, 14);
  Place(kEngine, 18);
  Couple(16);
  s.creditPoints = 100;
  g().ops.selCoupler = 16;
  // The credit of 100 comes with the first uncoupling. After that vehDone stays 1 and
  // carsRemaining stays 0, so the third operation, again an uncoupling on the destination, adds
  // nothing.
  const int credits[] = {200, 200, 200};  // uncouple, couple again, uncouple again
  const int coupled[] = {0, 1, 0};
  for (int i = 0; i < 3; ++i) {
    OperateCoupler(g());
    EXPECT_EQ(s.segCoupling[16], coupled[i]);
    EXPECT_EQ(s.creditPoints, credits[i]) << i;
    EXPECT_EQ(s.carsRemaining, 0);
    EXPECT_EQ(s.vehDone[1], 1);
    EXPECT_EQ(g().ops.trainLength, coupled[i] ? 2 : 1);
  }
  EXPECT_EQ(StarOnList(), "*");
  EXPECT_EQ(s.assignmentOver, 0);  // the engine is not home
}

struct PickUp {
  std::string name;
  bool thirdCarCoupledBehind;  // the pick-up ends in the middle of the train
  int credited;
};

class PickUpTest : public CouplerTest, public ::testing::WithParamInterface<PickUp> {};

TEST_P(PickUpTest, APickUpIsCreditedWhenItIsAtAnEndOfTheTrain) {
  const PickUp& c = GetParam();
  SharedState& s = g().s;
  // The test lays no track at 999, so the credit can come only from coupling the car, not from
  // where it stands.
  s.vehDest[2] = 999;
  s.vehKind[2] = "P";
  s.carCount = 2;
  s.carsRemaining = 2;
  Place(kEngine, 30);
  Place(2, 34);
  Place(3, 38);
  if (c.thirdCarCoupledBehind) {
    // Cars 2 and 3 are joined first, so closing 32 makes a train of engine, 2 and 3 with the
    // pick-up between the others. In the contact case 36 stays open, car 3 is not part of the
    // train and car 2 is its end.
    Couple(36);
    g().ops.selCoupler = 32;
    OperateCoupler(g());
  } else {
    s.lastDirection = 1;
    MoveTrain(g(), 1);  // runs into it
    EXPECT_EQ(g().ops.couplingKind, 1);
  }
  EXPECT_EQ(s.segCoupling[32], 1);
  EXPECT_EQ(s.vehDone[2], c.credited);
  EXPECT_EQ(s.carsRemaining, 2 - c.credited);
}

INSTANTIATE_TEST_SUITE_P(Trains, PickUpTest,
                         ::testing::Values(PickUp{"ByContactAtTheEnd", false, 1},
                                           PickUp{"InTheMiddle", true, 0}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace morvant
