// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop backend against a real X server (run under xvfb-run): the window, the keys
// by DOS code, the picture as the server shows it, the pointer, waiting, and closing.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_host.h"
#include "x_driver.h"

namespace {

using desktop_test::XDriver;
using platform::HostEvent;
using platform::KeyStroke;
using platform::sdl::SdlHost;

constexpr double kPatience = 5.0;  // seconds an event may take on a loaded machine

// Reads events the way the platform's idle reads do, until one satisfies `wanted`.
std::optional<HostEvent> WaitFor(SdlHost& host, const std::function<bool(const HostEvent&)>& wanted,
                                 double seconds = kPatience) {
  double deadline = host.Now() + seconds;
  HostEvent e;
  while (host.Now() < deadline) {
    while (host.PollEvent(e)) {
      if (wanted(e)) return e;
    }
    host.Idle(0.004);
  }
  return std::nullopt;
}

bool IsKey(const HostEvent& e) {
  return e.type == HostEvent::Type::Key;
}

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.connected()) << "no X server: run under xvfb-run";
    ASSERT_TRUE(host.OpenScreen());
    auto w = x.FindWindow("MORVANT", kPatience);
    ASSERT_TRUE(w) << "no mapped window titled MORVANT";
    window = *w;
    x.Focus(window);
    x.MovePointer(window, 10, 10);
    Drain();
  }
  // Events from setting up (focus, the first pointer position) are not the test's.
 public:
  void Pump(double seconds) { Drain(seconds); }

 protected:
  void Drain(double seconds = 0.2) {
    WaitFor(
        host, [](const HostEvent&) { return false; }, seconds);
  }
  std::optional<KeyStroke> NextKey() {
    auto e = WaitFor(host, IsKey);
    return e ? std::optional(e->key) : std::nullopt;
  }

  XDriver x;
  SdlHost host;
  Window window = 0;
};

TEST_F(DesktopTest, WindowOpensTwiceTheSizeAndCloseDestroysIt) {
  // SDL's software renderer unless the player names another.
  EXPECT_EQ(host.RendererName(), "software");
  int width = 0, height = 0;
  x.Size(window, width, height);  // the test's X screen has room for twice 640 x 480
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 960);
  host.CloseScreen();
  EXPECT_FALSE(x.WindowExists("MORVANT"));
  ASSERT_TRUE(host.OpenScreen());
  EXPECT_TRUE(x.FindWindow("MORVANT", kPatience));
}

struct KeyCase {
  const char* name;
  KeySym keysym;
  std::vector<KeySym> modifiers;
  KeyStroke expected;
};

TEST_F(DesktopTest, KeysArriveAsDosCodes) {
  const std::vector<KeyCase> cases = {
      {"Up", XK_Up, {}, {0, 72}},
      {"Down", XK_Down, {}, {0, 80}},
      {"Left", XK_Left, {}, {0, 75}},
      {"Right", XK_Right, {}, {0, 77}},
      {"Ctrl+Left", XK_Left, {XK_Control_L}, {0, 115}},
      {"Ctrl+Right", XK_Right, {XK_Control_L}, {0, 116}},
      {"Alt+Left", XK_Left, {XK_Alt_L}, {0, 155}},
      {"Alt+Right", XK_Right, {XK_Alt_L}, {0, 157}},
      {"Shift+Tab", XK_Tab, {XK_Shift_L}, {0, 15}},
      {"PgUp", XK_Prior, {}, {0, 73}},
      {"PgDn", XK_Next, {}, {0, 81}},
      {"Home", XK_Home, {}, {0, 71}},
      {"End", XK_End, {}, {0, 79}},
      {"Enter", XK_Return, {}, {13, 0}},
      {"Esc", XK_Escape, {}, {27, 0}},
      {"Tab", XK_Tab, {}, {9, 0}},
      {"Backspace", XK_BackSpace, {}, {8, 0}},
      {"Space", XK_space, {}, {32, 0}},
      {"keypad Left, Num Lock off", XK_KP_Left, {}, {0, 75}},
      {"keypad Enter", XK_KP_Enter, {}, {13, 0}},
      {"F1", XK_F1, {}, {0, 59}},
      {"F8 (F9, F10 and F12 are the host's)", XK_F8, {}, {0, 66}},
      {"Delete", XK_Delete, {}, {0, 83}},
      {"lower-case letter", XK_m, {}, {'m', 0}},
      {"capital letter", XK_d, {XK_Shift_L}, {'D', 0}},
      {"digit", XK_7, {}, {'7', 0}},
      {"punctuation", XK_comma, {}, {',', 0}},
      {"shifted punctuation", XK_slash, {XK_Shift_L}, {'?', 0}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    x.Tap(c.keysym, c.modifiers);
    auto k = NextKey();
    ASSERT_TRUE(k);
    EXPECT_EQ(k->ch, c.expected.ch);
    EXPECT_EQ(k->scan, c.expected.scan);
    EXPECT_FALSE(k->repeat);
    // One press is one key: nothing else follows (no second copy from text input).
    EXPECT_FALSE(WaitFor(host, IsKey, 0.05)) << "a second key for one press";
  }
}

TEST_F(DesktopTest, AHeldKeyRepeatsMarkedAsRepeats) {
  for (KeySym held : {XK_Left, XK_x}) {  // one by position, one through text input
    SCOPED_TRACE(XKeysymToString(held));
    x.Hold(held, 1.2);  // past the server's repeat delay
    std::vector<KeyStroke> keys;
    while (auto e = WaitFor(host, IsKey, 0.3)) keys.push_back(e->key);
    ASSERT_GE(keys.size(), 3u);
    EXPECT_FALSE(keys.front().repeat);
    for (size_t i = 1; i < keys.size(); ++i) {
      EXPECT_TRUE(keys[i].repeat) << "key " << i;
      EXPECT_EQ(keys[i], keys.front());
    }
  }
}

TEST_F(DesktopTest, PresentedFrameIsShownAtTwiceWithoutSmoothing) {
  std::vector<uint32_t> frame(640 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Quarters of different colours, and lone pixels that smoothing would blur.
      uint32_t colour = (x < 320 ? 0x00FF0000u : 0x000000FFu) | (y < 240 ? 0 : 0x0000FF00u);
      frame[y * 640 + x] = 0xFF000000u | colour;
    }
  }
  frame[1] = 0xFFFFFFFFu;                // (1, 0)
  frame[479 * 640 + 639] = 0xFF123456u;  // the last pixel
  EXPECT_TRUE(host.NeedsWholeFrame()) << "a new window shows nothing of the platform's";
  host.Present(frame.data());
  EXPECT_FALSE(host.NeedsWholeFrame());

  EXPECT_EQ(x.PixelAt(window, 0, 0), 0xFF0000u);
  EXPECT_EQ(x.PixelAt(window, 2, 0), 0xFFFFFFu);
  EXPECT_EQ(x.PixelAt(window, 3, 1), 0xFFFFFFu);
  EXPECT_EQ(x.PixelAt(window, 4, 0), 0xFF0000u);
  EXPECT_EQ(x.PixelAt(window, 1279, 0), 0x0000FFu);
  EXPECT_EQ(x.PixelAt(window, 0, 959), 0xFFFF00u);
  EXPECT_EQ(x.PixelAt(window, 1276, 956), 0x00FFFFu);
  EXPECT_EQ(x.PixelAt(window, 1278, 958), 0x123456u);
  EXPECT_EQ(x.PixelAt(window, 1279, 959), 0x123456u);

  // A few rows shown alone, painted straight into the texture: those rows change,
  // exactly in place, and the rest stays.
  host.ShowRows(300, 3, [](uint32_t* rows, int pitch, int first, int count) {
    ASSERT_EQ(first, 300);
    for (int y = 0; y < count; ++y) std::fill_n(rows + y * pitch, 640, 0xFF808080u);
  });
  EXPECT_EQ(x.PixelAt(window, 10, 599), 0xFFFF00u);
  EXPECT_EQ(x.PixelAt(window, 10, 600), 0x808080u);
  EXPECT_EQ(x.PixelAt(window, 1270, 605), 0x808080u);
  EXPECT_EQ(x.PixelAt(window, 10, 606), 0xFFFF00u);
  EXPECT_EQ(x.PixelAt(window, 2, 0), 0xFFFFFFu);
  EXPECT_EQ(x.PixelAt(window, 1279, 959), 0x123456u);
}

TEST_F(DesktopTest, PointerMovesInScreenPixelsAndButtonsFormAMask) {
  x.MovePointer(window, 201, 101);
  auto move = WaitFor(host, [](const HostEvent& e) {
    return e.type == HostEvent::Type::PointerMove && e.x == 100 && e.y == 50;
  });
  EXPECT_TRUE(move) << "window pixel (201, 101) should be screen pixel (100, 50)";
  x.MovePointer(window, 1279, 959);
  EXPECT_TRUE(WaitFor(host, [](const HostEvent& e) {
    return e.type == HostEvent::Type::PointerMove && e.x == 639 && e.y == 479;
  }));

  struct Step {
    unsigned button;
    bool down;
    int mask;
  };
  for (Step s : {Step{1, true, 1}, Step{3, true, 3}, Step{2, true, 7}, Step{1, false, 6},
                 Step{3, false, 4}, Step{2, false, 0}}) {
    SCOPED_TRACE("button " + std::to_string(s.button) + (s.down ? " down" : " up"));
    x.Button(s.button, s.down);
    auto e =
        WaitFor(host, [](const HostEvent& e) { return e.type == HostEvent::Type::PointerButtons; });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->buttons, s.mask);
  }
}

// A picture with a one-pixel magenta rim and coloured quarters, so that what the server
// shows tells where every edge went.
std::vector<uint32_t> RimmedFrame() {
  std::vector<uint32_t> frame(640 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      uint32_t colour = (x < 320 ? 0xC00000u : 0x0000C0u) | (y < 240 ? 0 : 0x00C000u);
      if (x == 0 || y == 0 || x == 639 || y == 479) colour = 0xFF00FFu;
      frame[y * 640 + x] = 0xFF000000u | colour;
    }
  }
  return frame;
}

// Where the server shows anything but black (our border) or white (a window not yet
// drawn), in window pixels.
struct Extent {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Extent LitExtent(const std::vector<uint32_t>& pixels, int width, int height) {
  Extent e;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t c = pixels[static_cast<size_t>(y) * width + x];
      if (c == 0 || c == 0xFFFFFFu) continue;
      e.left = std::min(e.left, x);
      e.right = std::max(e.right, x);
      e.top = std::min(e.top, y);
      e.bottom = std::max(e.bottom, y);
    }
  }
  return e;
}

// The largest 4:3 area of a width x height window, centred.
Extent FourByThree(int width, int height) {
  const double w = std::min<double>(width, height * 4.0 / 3.0), h = w * 3 / 4;
  const double left = (width - w) / 2, top = (height - h) / 2;
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + w) - 1,
          static_cast<int>(top + h) - 1};
}

void ExpectWithinOnePixel(const Extent& got, const Extent& want) {
  EXPECT_LE(std::abs(got.left - want.left), 1) << got.left << " for " << want.left;
  EXPECT_LE(std::abs(got.top - want.top), 1) << got.top << " for " << want.top;
  EXPECT_LE(std::abs(got.right - want.right), 1) << got.right << " for " << want.right;
  EXPECT_LE(std::abs(got.bottom - want.bottom), 1) << got.bottom << " for " << want.bottom;
}

// Shrunk, the rim is blended with its neighbours, but stays magenta.
bool LightRim(uint32_t c) {
  return (c >> 16 & 0xFF) >= 0xA0 && (c & 0xFF) >= 0xA0;
}

// The window shows the rimmed frame fitted to width x height (the host answers a resize
// from the texture it has: no new frame is presented).
Extent SettledExtent(DesktopTest& t, XDriver& x, Window w, int width, int height) {
  Extent e;
  for (int i = 0; i < 100; ++i) {
    int shownW = 0, shownH = 0;
    auto pixels = x.Capture(w, shownW, shownH);
    if (shownW == width && shownH == height && !pixels.empty()) {
      e = LitExtent(pixels, width, height);
      Extent want = FourByThree(width, height);
      auto at = [&](int px, int py) { return pixels[static_cast<size_t>(py) * width + px]; };
      // Until the fitted frame is drawn the window may show the old one stretched, whose
      // rim is blurred at the edges: settled means the rim is sharp on all four sides.
      const int midX = (want.left + want.right) / 2, midY = (want.top + want.bottom) / 2;
      const bool rim = LightRim(at(midX, want.top)) && LightRim(at(want.left, midY)) &&
                       LightRim(at(midX, want.bottom)) && LightRim(at(want.right, midY));
      if (std::abs(e.left - want.left) <= 1 && std::abs(e.right - want.right) <= 1 &&
          std::abs(e.top - want.top) <= 1 && std::abs(e.bottom - want.bottom) <= 1 &&
          at(want.right - 20, want.bottom - 20) == 0x00C0C0u && rim) {
        return e;
      }
    }
    t.Pump(0.02);
  }
  return e;
}

TEST_F(DesktopTest, PictureFillsTheLargest43AreaOfAnyWindowAndThePointerFollows) {
  auto frame = RimmedFrame();
  host.Present(frame.data());
  struct Size {
    int width, height;
  };
  for (Size size : {Size{1000, 750}, Size{1279, 1000}, Size{400, 300}, Size{1280, 960}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    x.Resize(window, size.width, size.height);
    const Extent want = FourByThree(size.width, size.height);
    ExpectWithinOnePixel(SettledExtent(*this, x, window, size.width, size.height), want);
    // The rim at every edge and each quarter's colour inside: the whole screen is there.
    const int midX = (want.left + want.right) / 2, midY = (want.top + want.bottom) / 2;
    EXPECT_TRUE(LightRim(x.PixelAt(window, midX, want.top)));
    EXPECT_TRUE(LightRim(x.PixelAt(window, want.left, midY)));
    EXPECT_TRUE(LightRim(x.PixelAt(window, midX, want.bottom)));
    EXPECT_TRUE(LightRim(x.PixelAt(window, want.right, midY)));
    EXPECT_EQ(x.PixelAt(window, want.left + 20, want.top + 20), 0xC00000u);
    EXPECT_EQ(x.PixelAt(window, want.right - 20, want.bottom - 20), 0x00C0C0u);

    // The pointer over the picture's pixel (100, 50), and over the black border.
    const double scale = (want.right - want.left + 1) / 640.0;
    x.MovePointer(window, want.left + static_cast<int>((100.5) * scale),
                  want.top + static_cast<int>(50.5 * scale));
    EXPECT_TRUE(WaitFor(host, [](const HostEvent& e) {
      return e.type == HostEvent::Type::PointerMove && e.x == 100 && e.y == 50;
    }));
    x.MovePointer(window, size.width - 1, size.height - 1);
    EXPECT_TRUE(WaitFor(host, [](const HostEvent& e) {
      return e.type == HostEvent::Type::PointerMove && e.x == 639 && e.y == 479;
    }));
    x.MovePointer(window, 0, 0);
    EXPECT_TRUE(WaitFor(host, [](const HostEvent& e) {
      return e.type == HostEvent::Type::PointerMove && e.x == 0 && e.y == 0;
    }));
  }
}

// Sharp scaling at 1000 x 750 (1.5625 times): each picture pixel repeated twice, then
// that smoothed down. Stripes one to three pixels wide show it: every window pixel is what
// that makes of its two nearest repeated pixels, where a plain stretch (or none) differs.
TEST_F(DesktopTest, BetweenWholeMultiplesEachPixelIsRepeatedThenSmoothed) {
  auto white = [](int column) { return (column * 7 / 3) % 2 == 0; };
  auto rimmed = RimmedFrame();
  host.Present(rimmed.data());
  x.Resize(window, 1000, 750);
  SettledExtent(*this, x, window, 1000, 750);
  std::vector<uint32_t> frame(640 * 480);
  for (int i = 0; i < 640 * 480; ++i) frame[i] = white(i % 640) ? 0xFFFFFFFFu : 0xFF000000u;
  host.Present(frame.data());
  Drain(0.1);
  int width = 0, height = 0;
  auto pixels = x.Capture(window, width, height);
  ASSERT_EQ(width, 1000);
  int worst = 0, blended = 0;
  for (int px = 0; px < 1000; ++px) {
    const double u = (px + 0.5) * 1280 / 1000 - 0.5;  // in the repeated picture
    const int i0 = std::max(0, static_cast<int>(std::floor(u)));
    const int i1 = std::min(1279, i0 + 1);
    const double f = std::clamp(u - i0, 0.0, 1.0);
    const double want = 255 * ((1 - f) * white(i0 / 2) + f * white(i1 / 2));
    const int got = static_cast<int>(pixels[375 * 1000 + px] & 0xFF);
    worst = std::max(worst, static_cast<int>(std::abs(got - want)));
    blended += got != 0 && got != 255;
  }
  EXPECT_LE(worst, 40) << "not repeated then smoothed";
  EXPECT_LT(blended, 1000 / 2) << "smoothed more than sharp scaling does";
}

// Between whole multiples a changed band reaches a few more window rows than its own;
// drawn alone it must leave the window as the whole frame drawn again would.
TEST_F(DesktopTest, ABandShownAloneBetweenMultiplesLeavesWhatTheWholeFrameWould) {
  std::vector<uint32_t> frame(640 * 480);
  for (int i = 0; i < 640 * 480; ++i) frame[i] = 0xFF000000u | (i * 2654435761u >> 8);
  host.Present(frame.data());
  x.Resize(window, 1000, 750);
  SettledExtent(*this, x, window, 1000, 750);
  for (int first : {0, 201, 477}) {
    SCOPED_TRACE(first);
    host.ShowRows(first, 3, [&](uint32_t* rows, int pitch, int, int count) {
      for (int y = 0; y < count; ++y) {
        for (int px = 0; px < 640; ++px) {
          uint32_t& c = frame[(first + y) * 640 + px];
          c = ~c | 0xFF000000u;
          rows[y * pitch + px] = c;
        }
      }
    });
    int width = 0, height = 0;
    const auto banded = x.Capture(window, width, height);
    host.Present(frame.data());
    EXPECT_EQ(x.Capture(window, width, height), banded);
  }
}

TEST_F(DesktopTest, AltEnterTogglesFullScreenFilledAt43AndGivesNoKey) {
  // With a window manager it gives full screen; on a bare X server the window is spread
  // over the display itself. Either way the picture is whole in the window it is drawn in.
  auto frame = RimmedFrame();
  host.Present(frame.data());
  x.Tap(XK_Return, {XK_Alt_L});
  EXPECT_FALSE(WaitFor(host, IsKey, 0.3));
  EXPECT_TRUE(host.FullScreen());
  // The whole X screen (the test server's 1600 x 1200), the picture filling it.
  const int screenW = DisplayWidth(x.display(), 0), screenH = DisplayHeight(x.display(), 0);
  ExpectWithinOnePixel(SettledExtent(*this, x, window, screenW, screenH),
                       FourByThree(screenW, screenH));
  x.Tap(XK_Return, {XK_Alt_L});
  EXPECT_FALSE(WaitFor(host, IsKey, 0.3));
  EXPECT_FALSE(host.FullScreen());
  ExpectWithinOnePixel(SettledExtent(*this, x, window, 1280, 960), FourByThree(1280, 960));
}

TEST_F(DesktopTest, SleepKeepsEventsAndIdleEndsAtAnEvent) {
  x.Tap(XK_a);
  double before = host.Now();
  host.Sleep(0.3);
  double slept = host.Now() - before;
  EXPECT_GE(slept, 0.3);
  EXPECT_LT(slept, 0.5);  // generous: a loaded test machine is slow to wake us
  HostEvent e;
  ASSERT_TRUE(host.PollEvent(e));
  EXPECT_TRUE(IsKey(e));
  EXPECT_EQ(e.key.ch, 'a');

  Drain();
  before = host.Now();
  host.Idle(0.05);  // nothing pending: waits about that long
  EXPECT_GE(host.Now() - before, 0.045);

  x.Tap(XK_b);
  before = host.Now();
  auto k = WaitFor(host, IsKey, 2.0);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->key.ch, 'b');
  EXPECT_LT(host.Now() - before, 0.5) << "an idle wait must end when a key arrives";
}

TEST_F(DesktopTest, ClosingTheWindowGivesQuit) {
  x.RequestClose(window);
  EXPECT_TRUE(WaitFor(host, [](const HostEvent& e) { return e.type == HostEvent::Type::Quit; }));
}

TEST_F(DesktopTest, InterruptFromTheTerminalGivesQuit) {
  std::raise(SIGINT);  // Ctrl+C where the program was started
  EXPECT_TRUE(WaitFor(host, [](const HostEvent& e) { return e.type == HostEvent::Type::Quit; }));
}

// Whatever ends the program ends any wait it is in, however long the wait asked (an hour
// of milliseconds is more than an int holds).
TEST(DesktopEnd, ACloseOrASignalEndsAnyWaitWithQuit) {
  struct EndCase {
    const char* name;
    std::function<void(XDriver&, Window)> end;
  };
  const std::vector<EndCase> cases = {
      {"close box", [](XDriver& x, Window w) { x.RequestClose(w); }},
      {"SIGTERM", [](XDriver&, Window) { std::raise(SIGTERM); }},
      {"SIGINT", [](XDriver&, Window) { std::raise(SIGINT); }},
      {"SIGHUP", [](XDriver&, Window) { std::raise(SIGHUP); }},
  };
  XDriver x;
  ASSERT_TRUE(x.connected()) << "no X server: run under xvfb-run";
  for (const EndCase& c : cases) {
    for (const bool sleep : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (sleep ? " in a sleep" : " in an idle wait"));
      SdlHost host;
      ASSERT_TRUE(host.OpenScreen());
      auto w = x.FindWindow("MORVANT", kPatience);
      ASSERT_TRUE(w);
      c.end(x, *w);
      bool quit = false;
      HostEvent e;
      // An idle wait ends at the first event of any kind: it is asked again until the
      // quit comes, as the programs' reads do.
      for (int i = 0; i < 1000 && !quit; ++i) {
        if (sleep) {
          host.Sleep(3600.0 * 1000);
        } else {
          host.Idle(3600.0 * 1000);
        }
        while (host.PollEvent(e)) quit = quit || e.type == HostEvent::Type::Quit;
      }
      EXPECT_TRUE(quit);
    }
  }
}

TEST(DesktopNoDisplay, OpenScreenFailsWithTheDisplaySystemsReason) {
  // SDL's invisible stand-ins (offscreen, dummy) must not count as a display.
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  SdlHost host;
  testing::internal::CaptureStderr();
  bool opened = host.OpenScreen();
  std::string err = testing::internal::GetCapturedStderr();
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  EXPECT_FALSE(opened);
  EXPECT_NE(err.find("Cannot open the display: "), std::string::npos) << err;
  EXPECT_GT(err.size(), std::string("Cannot open the display: \n").size()) << err;
  host.CloseScreen();  // harmless without a window
}

}  // namespace
