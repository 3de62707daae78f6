// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/operations/switches.h"

#include <gtest/gtest.h>

#include <vector>

#include "dispatch_layout.h"
#include "game/devices/pointer.h"
#include "game/operations/operations.h"

namespace morvant::testing {
namespace {

// Switch 1 at segment 20 has its routes to the right: A goes on along the main (21), B
// onto the spur 61..70. Switch 2 at segment 40 has them to the left: A along the main
// (39), B onto the spur 71..75 running left. Switch 3 at 55 leads right onto 76..78.
// Both spurs start cut off, as for switches lined for A.
class SwitchTest : public DispatchTest {
 protected:
  SwitchTest() {
    Chain(61, 70, 21, 120);
    s().segLeft[61] = -1;
    for (int k = 71; k <= 75; ++k) {
      s().segX[k] = static_cast<int16_t>(39 - (k - 71));
      s().segY[k] = 80;
      s().segRight[k] = static_cast<int16_t>(k == 71 ? -1 : k - 1);
      s().segLeft[k] = static_cast<int16_t>(k == 75 ? 0 : k + 1);
    }
    Chain(76, 78, 56, 130);
    s().segLeft[76] = -1;
    s().switchCount = 3;
    AddSwitch(1, 20, 21, 61, 41, 42, 20, 21, 22);
    AddSwitch(2, 40, 39, 71, 45, 46, 23, 24, 25);
    AddSwitch(3, 55, 56, 76, 43, 44, 0, 0, 0);
  }

  void AddSwitch(int sw, int points, int a, int b, int stateA, int stateB, int sig1, int sig2,
                 int sig3) {
    SharedState& st = s();
    st.swPoints[sw] = static_cast<int16_t>(points);
    st.swHitX[sw] = static_cast<int16_t>(st.segX[points]);
    st.swHitY[sw] = 110;
    st.swRouteA[sw] = static_cast<int16_t>(a);
    st.swRouteB[sw] = static_cast<int16_t>(b);
    st.swState[sw] = st.swHomeState[sw] = st.swStateA[sw] = static_cast<int16_t>(stateA);
    st.swStateB[sw] = static_cast<int16_t>(stateB);
    st.swSlopeA[sw] = 0;
    st.swSlopeB[sw] = 2;
    st.swSignal1[sw] = static_cast<int16_t>(sig1);
    st.swSignal2[sw] = static_cast<int16_t>(sig2);
    st.swSignal3[sw] = static_cast<int16_t>(sig3);
    // Each tied signal governs a segment of its own on the main, beyond the switches.
    for (int sig : {sig1, sig2, sig3}) {
      if (sig) SetSignal(sig, sig, 5, sig == sig3 ? 3 : 1);
    }
  }

  std::vector<int> Offered(int lastSwitch, std::vector<uint8_t> keys) {
    g().ops.lastSwitch = static_cast<int16_t>(lastSwitch);
    std::vector<int> offered;
    for (uint8_t key : keys) {
      tg.host.AtIdle([this, &offered, key] {
        offered.push_back(g().ops.cursorX);
        tg.host.Key(key);
      });
    }
    SelectSwitch(g());
    return offered;
  }

  int CursorOf(int points) { return 2 * s().segX[points] * 4; }
};

struct FreeCase {
  int sw;
  int segment;  // where one car stands
  bool free;
};

TEST_F(SwitchTest, FreeOnlyWithPointsBehindAndFourOfEachRouteEmpty) {
  const FreeCase cases[] = {
      // Routes to the right: points 20, behind 19, A 21..24, B 61..64.
      {1, 20, false},
      {1, 19, false},
      {1, 21, false},
      {1, 22, false},
      {1, 23, false},
      {1, 24, false},
      {1, 61, false},
      {1, 62, false},
      {1, 63, false},
      {1, 64, false},
      {1, 18, true},
      {1, 25, true},
      {1, 65, true},
      // Routes to the left: points 40, behind 41, A 39..36, B 71..74.
      {2, 40, false},
      {2, 41, false},
      {2, 39, false},
      {2, 36, false},
      {2, 71, false},
      {2, 74, false},
      {2, 42, true},
      {2, 35, true},
      {2, 75, true},
  };
  for (const FreeCase& c : cases) {
    Place(1, c.segment);
    EXPECT_EQ(SwitchIsFree(g(), c.sw), c.free) << "switch " << c.sw << " car on " << c.segment;
    s().segOccupant[c.segment] = 0;
    s().vehSegment[1] = 0;
  }
  EXPECT_TRUE(SwitchIsFree(g(), 1));
  EXPECT_FALSE(SwitchIsFree(g(), 0));  // no such switch
  EXPECT_FALSE(SwitchIsFree(g(), 4));
}

TEST_F(SwitchTest, ACutRouteEndsTheWalkInsteadOfReadingPastIt) {
  s().segRight[62] = -1;  // the spur of switch 1 broken after two segments
  Place(1, 70);
  EXPECT_TRUE(SwitchIsFree(g(), 1));
}

struct ThrowCase {
  const char* what;
  int sw;
  int points, routeA, routeB;
  bool routesRight;
  bool homeOnB;  // the switch stands lined for B when it is at home
};

// Each throw lines the other route and unlines the one it leaves; the tied signals follow
// whether the switch is at home, whichever of its routes home is.
TEST_F(SwitchTest, ThrowingRelinksAndSetsTheTiedSignalsBothWays) {
  const ThrowCase cases[] = {{"routes right, home on A", 1, 20, 21, 61, true, false},
                             {"routes left, home on A", 2, 40, 39, 71, false, false},
                             {"routes right, home on B", 1, 20, 21, 61, true, true},
                             {"routes left, home on B", 2, 40, 39, 71, false, true}};
  for (const ThrowCase& c : cases) {
    SCOPED_TRACE(c.what);
    SharedState& st = s();
    g().ops.selSwitch = static_cast<int16_t>(c.sw);
    if (c.homeOnB) {
      ThrowSelectedSwitch(g());
      st.swHomeState[c.sw] = st.swStateB[c.sw];
    }
    const int home = c.homeOnB ? c.routeB : c.routeA;
    const int away = c.homeOnB ? c.routeA : c.routeB;
    auto& forward = c.routesRight ? st.segRight : st.segLeft;
    auto& back = c.routesRight ? st.segLeft : st.segRight;
    const int sig1 = st.swSignal1[c.sw], sig2 = st.swSignal2[c.sw], sig3 = st.swSignal3[c.sw];

    ThrowSelectedSwitch(g());  // off its home position
    EXPECT_EQ(st.swState[c.sw], c.homeOnB ? st.swStateA[c.sw] : st.swStateB[c.sw]);
    EXPECT_EQ(st.segSlope[c.points], c.homeOnB ? 0 : 2);
    EXPECT_EQ(forward[c.points], away);
    EXPECT_EQ(back[away], c.points);
    EXPECT_EQ(back[home], -1);
    EXPECT_EQ(g().ops.lastSwitch, c.sw);
    EXPECT_EQ(st.sigAspect[sig1], 2);
    EXPECT_EQ(st.sigAspect[sig2], 3);
    EXPECT_EQ(st.sigAspect[sig3], 1);
    EXPECT_EQ(st.segIndicator[sig1], 0);
    EXPECT_EQ(st.segIndicator[sig2], 5);
    EXPECT_EQ(st.segIndicator[sig3], 0);

    ThrowSelectedSwitch(g());  // back home
    EXPECT_EQ(st.swState[c.sw], st.swHomeState[c.sw]);
    EXPECT_EQ(st.segSlope[c.points], c.homeOnB ? 2 : 0);
    EXPECT_EQ(forward[c.points], home);
    EXPECT_EQ(back[home], c.points);
    EXPECT_EQ(back[away], -1);
    EXPECT_EQ(st.sigAspect[sig1], 1);
    EXPECT_EQ(st.sigAspect[sig2], 1);
    EXPECT_EQ(st.sigAspect[sig3], 3);
    EXPECT_EQ(st.segIndicator[sig2], 0);
    EXPECT_EQ(st.segIndicator[sig3], 5);
  }
}

TEST_F(SwitchTest, ASwitchWithoutTiedSignalsTouchesNone) {
  const auto aspects = s().sigAspect;
  g().ops.selSwitch = 3;
  ThrowSelectedSwitch(g());
  EXPECT_EQ(s().segRight[55], 76);
  EXPECT_EQ(s().sigAspect, aspects);
}

struct SearchCase {
  const char* what;
  int lastSwitch;
  std::vector<int> occupied;  // a car on each
  int scrollCol;
  std::vector<uint8_t> keys;  // one per offer
  std::vector<int> offeredPoints;
};

TEST_F(SwitchTest, SearchOffersFreeSwitchesInViewAndVisitsEachOnce) {
  const SearchCase cases[] = {
      {"from the last offered, all three", 1, {}, 0, {'S', 'S', 'S'}, {20, 40, 55}},
      {"from the start the table's entry 0 counts as a try", 0, {}, 0, {'S', 'S'}, {20, 40}},
      {"wraps after the last", 3, {}, 0, {'S', 'S', 'S'}, {55, 20, 40}},
      {"occupied ones are passed over", 1, {40}, 0, {'S', 'S'}, {20, 55}},
      {"only switches in view", 1, {}, 18, {'S', 'S'}, {40, 55}},
      {"none free: no cursor", 1, {20, 40, 55}, 0, {}, {}},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (int segment : c.occupied) s().segOccupant[segment] = 1;
    s().scrollCol = static_cast<int16_t>(c.scrollCol);
    const std::vector<int> offered = Offered(c.lastSwitch, c.keys);
    std::vector<int> expected;
    for (int points : c.offeredPoints) expected.push_back(CursorOf(points) - 8 * c.scrollCol);
    EXPECT_EQ(offered, expected);
    EXPECT_EQ(s().swState[1], 41);  // nothing thrown
    for (int segment : c.occupied) s().segOccupant[segment] = 0;
  }
}

TEST_F(SwitchTest, GThrowsTheOfferedSwitchAndOtherCommandsAreCarriedOut) {
  EXPECT_EQ(Offered(1, {'S', 'G'}).size(), 2u);
  EXPECT_EQ(s().swState[2], 46);
  EXPECT_EQ(s().swState[1], 41);
  EXPECT_EQ(g().ops.lastSwitch, 2);
  EXPECT_EQ(g().ops.cursorY, 110 + 152);

  s().whistleDue = -1;
  EXPECT_EQ(Offered(1, {'H'}).size(), 1u);  // the whistle, at once
  EXPECT_EQ(s().whistleDue, 0);
  EXPECT_EQ(s().swState[1], 41);
}

// In play: a press on a switch's target throws it without a cursor, unless a vehicle
// stands on it; then the press goes on to the other targets and finds none.
TEST_F(SwitchTest, APointerPressThrowsAFreeSwitchAtOnce) {
  SharedState& st = s();
  st.crewId = "ABC";
  int16_t request = 0, value = 0;
  PointerRequest(g(), request, value);
  st.mousePresent = request;
  ASSERT_EQ(st.mousePresent, -1);
  Place(kEngine, 5);
  const int x = st.segX[20] * 8, y = st.swHitY[1] + 160;  // switch 1's target
  for (bool occupied : {false, true}) {
    SCOPED_TRACE(occupied);
    st.segOccupant[21] = occupied ? 1 : 0;
    tg.host.AtIdle([&] { tg.host.Pointer(x + 15, y - 15, 1); });
    tg.host.AtIdle([&] { tg.host.Pointer(x + 15, y - 15, 0); });
    tg.host.AtIdle([&] { tg.host.Key('M'); });
    RunOperations(g());
    // The first press throws it to B; the second, on an occupied switch, must not throw
    // it back.
    EXPECT_EQ(st.swState[1], st.swStateB[1]);
    EXPECT_EQ(st.segRight[20], 61);
  }
}

TEST_F(SwitchTest, AnEmptyTableEndsTheSearchAtOnce) {
  s().switchCount = 0;
  EXPECT_TRUE(Offered(0, {}).empty());
}

}  // namespace
}  // namespace morvant::testing
