// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/devices/pointer.h"

#include <gtest/gtest.h>

#include "support/test_host.h"

namespace morvant {
namespace {

TEST(PointerRequest, WithoutADriverAnswersNone) {
  testing::TestGame tg;
  tg.host.pointingDevice = false;
  // The 7 makes sure that the 0 expected below was written by the call and not left over.
  int16_t request = 0, value = 7;
  PointerRequest(tg.g(), request, value);
  EXPECT_EQ(request, 0);
  EXPECT_EQ(value, 0);
}

TEST(PointerRequest, SetsUpTheCrossingSignAndMovesWithItsHotSpot) {
  testing::TestGame tg;
  int16_t request = 0, value = 0;
  PointerRequest(tg.g(), request, value);
  // Both arguments carry answers back as well as the question: request 0 returns -1 in the first
  // when a driver is present.
  ASSERT_EQ(request, -1);
  const platform::MouseState& m = tg.platform.mouse();
  EXPECT_EQ(m.shape.hotX, 8);
  EXPECT_EQ(m.shape.hotY, 3);
  EXPECT_EQ(m.mickeysX, 16);
  EXPECT_EQ(m.mickeysY, 16);
  // A move has no number of its own: the column goes in the request and the line in the value.
  // Request 5 then reads the same place back.
  request = 615;
  value = 390;
  PointerRequest(tg.g(), request, value);
  request = 5;
  PointerRequest(tg.g(), request, value);
  EXPECT_EQ(request, 615);
  EXPECT_EQ(value, 390);
}

TEST(PointerRequest, ButtonsComeAsBits) {
  testing::TestGame tg;
  int16_t request = 0, value = 0;
  PointerRequest(tg.g(), request, value);
  tg.host.Pointer(10, 20, 3);
  request = 3;
  PointerRequest(tg.g(), request, value);
  // 3 is both buttons held, one bit each.
  EXPECT_EQ(request, 3);
}

}  // namespace
}  // namespace morvant
