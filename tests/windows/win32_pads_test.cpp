// SPDX-License-Identifier: GPL-3.0-or-later
// XInput pads without a pad (Wine's XInput sees none on a virtual display): a stand-in for
// XInputGetState says what each slot holds, so that the mapping, the polling only while
// a pad is connected and the seldom look at empty slots can be checked.
#include <gtest/gtest.h>

#include <array>

#include "platform/win32/win32_pads.h"

namespace platform::win32 {
namespace {

using window::OverlayKey;
using window::PadButton;

struct FakeSlots {
  std::array<bool, XUSER_MAX_COUNT> connected{};
  std::array<XINPUT_STATE, XUSER_MAX_COUNT> state{};
  std::array<int, XUSER_MAX_COUNT> asked{};
};
FakeSlots fake;

DWORD WINAPI FakeGetState(DWORD slot, XINPUT_STATE* state) {
  ++fake.asked[slot];
  if (!fake.connected[slot]) return ERROR_DEVICE_NOT_CONNECTED;
  *state = fake.state[slot];
  return ERROR_SUCCESS;
}

struct XInputPadsTest : ::testing::Test {
  void SetUp() override { fake = {}; }
  // The pad in `slot` now holds `buttons` and the stick at (x, y), XInput's up positive.
  static void Set(DWORD slot, WORD buttons, SHORT x = 0, SHORT y = 0) {
    XINPUT_STATE& s = fake.state[slot];
    ++s.dwPacketNumber;
    s.Gamepad.wButtons = buttons;
    s.Gamepad.sThumbLX = x;
    s.Gamepad.sThumbLY = y;
  }
  std::vector<window::ControllerPress> Update(XInputPads& pads, double now, bool overlay = false) {
    std::vector<window::ControllerPress> out;
    pads.Update(now, overlay, out);
    return out;
  }
};

TEST_F(XInputPadsTest, EmptySlotsAreAskedSeldomAndNoWaitIsCutWithoutAPad) {
  XInputPads pads(FakeGetState);
  pads.Start();
  EXPECT_TRUE(Update(pads, 10.0).empty());
  EXPECT_EQ(fake.asked, (std::array<int, 4>{1, 1, 1, 1}));
  EXPECT_EQ(pads.LongestWaitMs(), -1);
  Update(pads, 10.5);
  Update(pads, 11.9);
  EXPECT_EQ(fake.asked, (std::array<int, 4>{1, 1, 1, 1})) << "looked again before 2 s";
  Update(pads, 12.0);
  EXPECT_EQ(fake.asked, (std::array<int, 4>{2, 2, 2, 2}));
  pads.DevicesChanged();
  Update(pads, 12.1);
  EXPECT_EQ(fake.asked, (std::array<int, 4>{3, 3, 3, 3})) << "Windows said its devices changed";
}

TEST_F(XInputPadsTest, AConnectedPadIsReadAfterEveryWaitWhichItCutsShort) {
  XInputPads pads(FakeGetState);
  pads.Start();
  fake.connected[2] = true;
  Set(2, XINPUT_GAMEPAD_A);  // held while it was plugged in: not a press
  EXPECT_TRUE(Update(pads, 0).empty());
  EXPECT_EQ(pads.connected(), 1);
  EXPECT_EQ(pads.LongestWaitMs(), XInputPads::kPadWaitMs);
  for (double t : {0.01, 0.02, 0.03}) Update(pads, t);
  EXPECT_EQ(fake.asked, (std::array<int, 4>{1, 1, 4, 1})) << "only the pad's slot, every time";
  fake.connected[2] = false;
  Update(pads, 0.04);
  EXPECT_EQ(pads.connected(), 0);
  EXPECT_EQ(pads.LongestWaitMs(), -1);
}

TEST_F(XInputPadsTest, ButtonsAndTheStickGiveTheSharedMapsPresses) {
  XInputPads pads(FakeGetState);
  pads.Start();
  fake.connected[0] = true;
  Set(0, 0);
  Update(pads, 0);
  const struct {
    WORD buttons;
    SHORT x, y;
    bool overlay;
    std::vector<window::ControllerPress> want;
  } steps[] = {
      {XINPUT_GAMEPAD_A, 0, 0, false, {window::PressForButton(PadButton::A, false)}},
      {XINPUT_GAMEPAD_A, 0, 0, false, {}},  // still held
      {XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_X | XINPUT_GAMEPAD_RIGHT_SHOULDER, 0, 0, false,
       {window::PressForButton(PadButton::X, false), window::PressForButton(PadButton::RightShoulder, false)}},
      {0, 0, 0, false, {}},
      {XINPUT_GAMEPAD_START, 0, 0, false, {window::PressForButton(PadButton::Start, false)}},
      {XINPUT_GAMEPAD_BACK, 0, 0, false, {window::PressForButton(PadButton::Back, false)}},
      {XINPUT_GAMEPAD_DPAD_DOWN, 0, 0, true, {window::PressForButton(PadButton::DpadDown, true)}},
      {0, 30000, 0, false, {{KeyFromName("Alt+Right"), {}}}},
      {0, 0, 30000, true, {{{}, OverlayKey::Up}}},  // XInput's up is up
      {0, 0, -30000, true, {{{}, OverlayKey::Down}}},
      {XINPUT_GAMEPAD_LEFT_THUMB, 0, 0, false, {}},  // a button the map leaves alone
  };
  int n = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE("step " + std::to_string(n++));
    Set(0, s.buttons, s.x, s.y);
    const auto got = Update(pads, n * 0.01, s.overlay);
    ASSERT_EQ(got.size(), s.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].key, s.want[i].key);
      EXPECT_EQ(got[i].overlay, s.want[i].overlay);
    }
  }
}

TEST_F(XInputPadsTest, StoppedOrWithoutXInputNothingIsAsked) {
  XInputPads none(nullptr);
  none.Start();
  EXPECT_FALSE(none.running());
  XInputPads pads(FakeGetState);
  fake.connected[1] = true;
  Update(pads, 0);
  pads.Start();
  Update(pads, 0);
  pads.Stop();
  Update(pads, 5);
  EXPECT_EQ(fake.asked, (std::array<int, 4>{1, 1, 1, 1}));
  EXPECT_EQ(pads.LongestWaitMs(), -1);
}

}  // namespace
}  // namespace platform::win32
