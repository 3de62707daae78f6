// SPDX-License-Identifier: GPL-3.0-or-later
// A program run the way every main runs it, through RunOnDesktop and the platform core:
// exit codes, the window closing mid-loop, a key reaching Inkey, a frame reaching the
// screen, and no display at all.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_main.h"
#include "x_driver.h"

namespace {

using desktop_test::XDriver;
using platform::Platform;
using platform::sdl::RunOnDesktop;

// Reads keys as the programs do until one comes (or the patience runs out).
std::string NextKey(Platform& p) {
  double deadline = p.Now() + 5.0;
  std::string k;
  while (k.empty() && p.Now() < deadline) k = p.Inkey();
  return k;
}

Window OpenAndFind(Platform& p, XDriver& x) {
  EXPECT_TRUE(p.SetMode(platform::kModeGraphics));
  auto w = x.FindWindow("MORVANT", 5.0);
  EXPECT_TRUE(w);
  if (w) x.Focus(*w);
  return w.value_or(0);
}

TEST(RunOnDesktop, GivesTheProgramsCodeAndMapsEscapedExits) {
  EXPECT_EQ(RunOnDesktop([](Platform&) { return 5; }), 5);
  EXPECT_EQ(RunOnDesktop([](Platform&) -> int { throw platform::ProgramExit{9}; }), 9);
  EXPECT_EQ(RunOnDesktop([](Platform& p) -> int { p.Exit(30); }), 30);
  EXPECT_EQ(RunOnDesktop([](Platform&) -> int { throw platform::QuitRequested{}; }), 0);
}

TEST(RunOnDesktop, KeysReachInkeyAsDosCodes) {
  XDriver x;
  ASSERT_TRUE(x.connected());
  int code = RunOnDesktop([&](Platform& p) {
    OpenAndFind(p, x);
    x.Tap(XK_Left, {XK_Control_L});
    EXPECT_EQ(NextKey(p), std::string("\0s", 2));  // 0 and scan code 115
    x.Tap(XK_q);
    EXPECT_EQ(NextKey(p), "q");
    return 3;
  });
  EXPECT_EQ(code, 3);
}

TEST(RunOnDesktop, DrawingReachesTheWindow) {
  XDriver x;
  ASSERT_TRUE(x.connected());
  RunOnDesktop([&](Platform& p) {
    Window w = OpenAndFind(p, x);
    for (int y = 100; y < 120; ++y) {
      for (int px = 200; px < 240; ++px) p.video.SetPixel(px, y, 15);
    }
    p.Present();
    EXPECT_EQ(x.PixelAt(w, 2 * 210, 2 * 110), 0xFFFFFFu);
    EXPECT_EQ(x.PixelAt(w, 2 * 199, 2 * 110), 0x000000u);
    return 0;
  });
}

TEST(RunOnDesktop, ClosingTheWindowEndsAKeyLoopWithZero) {
  XDriver x;
  ASSERT_TRUE(x.connected());
  int code = RunOnDesktop([&](Platform& p) -> int {
    Window w = OpenAndFind(p, x);
    x.RequestClose(w);
    for (;;) p.Inkey();  // the program's own catch is missing: RunOnDesktop maps it
  });
  EXPECT_EQ(code, 0);
}

TEST(RunOnDesktop, WithoutADisplayTheGraphicsModeIsRefused) {
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  testing::internal::CaptureStderr();
  RunOnDesktop([](Platform& p) {
    EXPECT_FALSE(p.SetMode(platform::kModeGraphics));
    EXPECT_NE(p.Mode(), platform::kModeGraphics);
    return 0;
  });
  std::string err = testing::internal::GetCapturedStderr();
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  EXPECT_NE(err.find("Cannot open the display"), std::string::npos) << err;
}

}  // namespace
