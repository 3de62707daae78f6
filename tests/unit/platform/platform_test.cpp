// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "tests/unit/platform/fake_host.h"

namespace platform {
namespace {

struct PlatformTest : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(p.SetMode(kModeGraphics)); }
  std::vector<uint32_t> Rendered() const {
    std::vector<uint32_t> pixels(kScreenWidth * kScreenHeight);
    p.Render(pixels.data());
    return pixels;
  }
  testing::FakeHost host;
  Platform p{host};
};

TEST_F(PlatformTest, ModeSetsClearAndLoadTheStandardColours) {
  p.video.SetPixel(5, 5, 9);
  p.SetColourPaging(true);
  p.SelectColourPage(7);
  ASSERT_TRUE(p.SetMode(kModeGraphics));
  EXPECT_EQ(p.video.Pixel(5, 5), 0);
  EXPECT_FALSE(p.video.colourPaging);
  EXPECT_EQ(p.video.page, 0);
  EXPECT_EQ(p.video.attribute[6], 0x14);
  EXPECT_EQ(p.video.dac[0x14], (Rgb6{42, 21, 0}));  // brown
  p.SetColourPaging(true);
  p.video.dac[7] = Rgb6{};  // a fade left the text's grey black
  ASSERT_TRUE(p.SetMode(kModeText));
  EXPECT_EQ(host.closes, 0) << "the text mode is shown in the same window";
  EXPECT_EQ(p.Mode(), kModeText);
  EXPECT_FALSE(p.video.colourPaging);
  EXPECT_EQ(p.video.dac[7], (Rgb6{42, 42, 42}));
  EXPECT_FALSE(p.SetMode(0x13));
  host.screenAvailable = false;
  ASSERT_TRUE(p.SetMode(kModeGraphics)) << "the screen opened once stays open";
  Platform noDisplay{host};
  EXPECT_FALSE(noDisplay.SetMode(kModeGraphics));
  EXPECT_EQ(noDisplay.Mode(), kModeText);
}

TEST_F(PlatformTest, RenderGoesThroughAttributesAndThePage) {
  p.video.SetPixel(0, 0, 6);
  EXPECT_EQ(Rendered()[0], p.video.Rgba(6));
  EXPECT_EQ(Rendered()[0], 0xFFAA5500u);  // entry 20 of the default DAC
  p.video.SetIdentityAttributes();
  p.SetColourPaging(true);
  p.SelectColourPage(2);
  const Rgb6 colour{63, 0, 31};
  p.SetDacBlock(32 + 6, &colour, 1);
  EXPECT_EQ(Rendered()[0], 0xFFFF007Du);
  const Rgb6 wide[3] = {{255, 64, 1}, {1, 2, 3}, {4, 5, 6}};
  p.SetDacBlock(254, wide, 3);  // components keep their 6 bits; entry 256 does not exist
  EXPECT_EQ(p.video.dac[254], (Rgb6{63, 0, 1}));
  EXPECT_EQ(p.video.dac[255], (Rgb6{1, 2, 3}));
}

TEST_F(PlatformTest, PresentsOnlyWhatChanged) {
  p.Present();
  p.Present();
  EXPECT_EQ(host.presents, 1);
  p.video.SetPixel(639, 479, 1);
  p.Present();
  EXPECT_EQ(host.presents, 2);
  p.SetColourPaging(true);  // a fade changes no display memory, only the page
  p.Present();
  p.SelectColourPage(15);
  p.Present();
  EXPECT_EQ(host.presents, 4);
  p.MouseReset();
  p.MouseShow();
  p.Present();
  p.MouseMove(100, 100);
  p.Present();
  p.Present();
  EXPECT_EQ(host.presents, 6);
  p.video.plane[0][kVisibleBytes] = 0xFF;  // off-screen memory is not shown
  p.Present();
  EXPECT_EQ(host.presents, 6);
}

// A host that is handed bands of rows, keeping the picture from them alone.
struct BandHost : testing::FakeHost {
  void ShowRows(int first, int count, const RowPainter& paint) override {
    bands.push_back({first, count});
    Host::ShowRows(first, count, paint);
  }
  bool NeedsWholeFrame() const override { return lost; }
  std::vector<RowBand> bands;
  bool lost = false;
};

TEST(PlatformBandsTest, TheHostsPictureFromChangedRowsIsTheWholeScreen) {
  BandHost host;
  Platform p{host};
  ASSERT_TRUE(p.SetMode(kModeGraphics));
  ASSERT_EQ(p.MouseReset(), -1);
  p.MouseShow();
  p.Present();  // the first frame is whole; the pointer is in the middle, rows 240..255
  std::vector<uint32_t> whole(kScreenWidth * kScreenHeight);
  const std::function<void()> steps[] = {
      [&] { p.graphics.FilledBox(10, 100, 200, 120, 4); },
      [&] { p.MouseMove(50, 110); },  // the rows it left and the rows it went to
      [&] { p.MouseMove(600, 470); },
      [&] { p.MouseHide(); },
      [&] { p.video.SetPixel(3, 3, 14); },
      [&] { p.SelectColourPage(1); },
      [&] { host.lost = true; },
      [&] { ASSERT_TRUE(p.SetMode(kModeText)); },
      [&] { p.video.text.Write(12, 30, "TEXT", 0x1E); },
  };
  int step = 0;
  for (const auto& change : steps) {
    change();
    p.Present();
    host.lost = false;
    p.Render(whole.data());
    EXPECT_EQ(host.lastFrame, whole) << "after step " << step++;
  }
  const std::vector<RowBand> expected = {
      kWholeScreen, {100, 21},    {110, 146},   {110, 370},
      {470, 10},    {3, 1},       kWholeScreen, kWholeScreen,
      kWholeScreen, {kTextTop + 11 * kCellHeight, kCellHeight}};
  EXPECT_EQ(host.bands, expected);
}

TEST_F(PlatformTest, PointerIsCompositedFromItsMasksAtItsHotSpot) {
  p.video.SetIdentityAttributes();
  p.graphics.FilledBox(0, 0, 639, 479, 5);
  PointerShape shape;
  // Row 0 from the left: black (0/0), white (0/1), screen (1/0), inverted (1/1).
  shape.screenMask[0] = 0x3FFF;
  shape.pointerMask[0] = 0x5000;
  for (int r = 1; r < 16; ++r) shape.screenMask[r] = 0xFFFF;
  shape.hotX = 2;
  shape.hotY = 1;
  ASSERT_EQ(p.MouseReset(), -1);
  p.MouseSetShape(shape);
  p.MouseMove(302, 201);
  p.MouseShow();
  const auto pixels = Rendered();
  const uint32_t* row = &pixels[200 * kScreenWidth + 300];
  EXPECT_EQ(row[0], p.video.Rgba(0));
  EXPECT_EQ(row[1], p.video.Rgba(15));
  EXPECT_EQ(row[2], p.video.Rgba(5));
  EXPECT_EQ(row[3], p.video.Rgba(5 ^ 15));
  EXPECT_EQ(p.video.Pixel(300, 200), 5);  // display memory never changes
  p.MouseHide();
  EXPECT_EQ(Rendered()[200 * kScreenWidth + 300], p.video.Rgba(5));
}

TEST_F(PlatformTest, MouseDriverCountsShowsAndMickeys) {
  EXPECT_TRUE(p.MouseInstalled());
  ASSERT_EQ(p.MouseReset(), -1);
  EXPECT_FALSE(p.mouse().Visible());
  p.MouseShow();
  p.MouseShow();  // the counter stops at 0
  p.MouseHide();
  EXPECT_FALSE(p.mouse().Visible());
  p.MouseShow();
  EXPECT_TRUE(p.mouse().Visible());

  p.MouseSetSpeed(16, 16);
  host.Pointer(p.mouse().x + 8, p.mouse().y - 4);
  host.Buttons(3);
  int buttons, x, y, dx, dy;
  p.MouseState(buttons, x, y);
  EXPECT_EQ(buttons, 3);
  EXPECT_EQ(x, 328);
  EXPECT_EQ(y, 236);
  p.MouseMotion(dx, dy);
  EXPECT_EQ(dx, 16);
  EXPECT_EQ(dy, -8);
  p.MouseMotion(dx, dy);
  EXPECT_EQ(dx, 0);
  host.Pointer(-50, 900);  // clamped to the screen
  p.MouseState(buttons, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 479);
}

// A tap whose press and release both come between two reads (a touchpad, a tool with no
// hold) reads as down exactly once; a held button reads as down until it is let go.
TEST_F(PlatformTest, EveryPressIsReadAsDownOnce) {
  ASSERT_EQ(p.MouseReset(), -1);
  int buttons, x, y;
  auto read = [&] {
    p.MouseState(buttons, x, y);
    return buttons;
  };
  host.Buttons(1);
  host.Buttons(0);
  EXPECT_EQ(read(), 1);
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(read(), 0);

  host.Buttons(2);  // right held, left tapped meanwhile
  EXPECT_EQ(read(), 2);
  host.Buttons(3);
  host.Buttons(2);
  EXPECT_EQ(read(), 3);
  EXPECT_EQ(read(), 2);
  host.Buttons(0);
  EXPECT_EQ(read(), 0);

  host.Buttons(1);  // a tap taken in by a key read still counts at the next button read
  host.Buttons(0);
  host.Key(KeyStroke{'a', 0});
  EXPECT_EQ(p.Inkey(), "a");
  EXPECT_EQ(read(), 1);
  EXPECT_EQ(read(), 0);

  host.Buttons(1);  // a reset forgets it
  host.Buttons(0);
  EXPECT_EQ(p.Inkey(), "");
  ASSERT_EQ(p.MouseReset(), -1);
  EXPECT_EQ(read(), 0);
}

// Where the host's waits end at the first input, empty reads wait longer (never past a
// clock tick): up to kQuietWaitSeconds while the program only reads, its screen shown;
// while it does more, as briefly as elsewhere after input and then a frame at a time. A
// pause the player may cut short ends at a key. Elsewhere (the test backend) both keep
// their steps and length.
TEST_F(PlatformTest, WaitsGrowLongOnlyWhereTheHostEndsThemAtInput) {
  auto timeOfReads = [&](int reads, bool lookAtTheTime) {
    const double start = host.now;
    for (int i = 0; i < reads; ++i) {
      if (lookAtTheTime) p.Now();
      EXPECT_EQ(p.Inkey(), "");
    }
    return host.now - start;
  };
  EXPECT_NEAR(timeOfReads(40, false), 40 * kIdleWaitSeconds, 1e-9);
  host.endsAtInput = true;
  host.Key(KeyStroke{'k', 0});  // input starts a new run
  EXPECT_EQ(p.Inkey(), "k");
  EXPECT_NEAR(timeOfReads(10, true), 7 * kIdleWaitSeconds + 3 * kFrameSeconds, 1e-9);
  EXPECT_NEAR(timeOfReads(5, false), 5 * kQuietWaitSeconds, 1e-9);
  const int presents = host.presents;
  p.video.SetPixel(1, 1, 3);  // shown by the next read, which waits a frame after it
  EXPECT_NEAR(timeOfReads(2, false), kFrameSeconds + kQuietWaitSeconds, 1e-9);
  EXPECT_EQ(host.presents, presents + 1);
  p.RegisterClockEvent([] {});
  p.EnableClockEvent();  // due 1/18.2 s from now: the waits stop there
  const double due = p.clockEvent.nextDue();
  while (host.now < due - 1e-9) p.Inkey();
  EXPECT_NEAR(host.now, due, 1e-6);
  p.DisableClockEvent();

  // A loop that pauses between its reads keeps their short steps: only a run of reads
  // with nothing between them waits for the player.
  double before = host.now;
  for (int i = 0; i < 20; ++i) {
    p.PauseSeconds(0.05);
    EXPECT_EQ(p.Inkey(), "");
  }
  EXPECT_NEAR(host.now - before, 20 * (0.05 + kIdleWaitSeconds), 1e-9);

  const int sleeps = host.sleeps;
  before = host.now;
  host.Key(KeyStroke{'g', 0});
  p.PauseUnlessInput(0.1);
  EXPECT_EQ(host.now, before) << "a waiting key ends it at once";
  EXPECT_EQ(p.Inkey(), "g");
  host.endsAtInput = false;
  host.Key(KeyStroke{'h', 0});
  before = host.now;
  p.PauseUnlessInput(0.1);
  EXPECT_NEAR(host.now - before, 0.1, 1e-9);
  EXPECT_GT(host.sleeps, sleeps);
}

TEST_F(PlatformTest, NoDriverAnswersZeroAndDoesNothing) {
  host.mouse = false;
  EXPECT_FALSE(p.MouseInstalled());
  EXPECT_EQ(p.MouseReset(), 0);
  p.MouseShow();
  EXPECT_FALSE(p.mouse().Visible());
  host.Buttons(1);
  int buttons, x, y;
  p.MouseState(buttons, x, y);
  EXPECT_EQ(buttons, 0);
}

TEST_F(PlatformTest, ReadsThatFindNothingIdleOnce) {
  EXPECT_EQ(p.Inkey(), "");
  EXPECT_EQ(host.idles, 1);
  host.Key(KeyStroke{'q', 0});
  EXPECT_EQ(p.Inkey(), "q");
  EXPECT_EQ(host.idles, 1);
  int buttons, x, y;
  // The button read right after a key is part of the same look at the input: the
  // program has yet to act on the key.
  p.MouseState(buttons, x, y);
  EXPECT_EQ(host.idles, 1);
  p.MouseState(buttons, x, y);
  EXPECT_EQ(host.idles, 2);
  host.Buttons(1);
  p.MouseState(buttons, x, y);
  EXPECT_EQ(host.idles, 2);
  host.Key(KeyStroke{'w', 0});
  p.FlushKeys();  // emptying the buffer is no idle point
  EXPECT_EQ(p.Inkey(), "");
  EXPECT_EQ(host.idles, 3);
}

// Where waits end at input, a tap's press and release come together and nothing may
// follow them: the read of where the pointer is, right after the press is read, is part
// of the same look and does not wait for more input.
TEST_F(PlatformTest, TheReadAfterANewPressDoesNotWait) {
  host.endsAtInput = true;
  p.MouseReset();
  p.RegisterClockEvent([] {});
  p.EnableClockEvent();
  HostEvent press, release;
  press.type = release.type = HostEvent::Type::PointerButtons;
  press.buttons = 1;
  host.At(0.3, press);
  host.At(0.3, release);
  int buttons, x, y;
  EXPECT_EQ(p.Inkey(), "");  // the tap ends its wait
  p.MouseState(buttons, x, y);
  EXPECT_EQ(buttons, 1);
  p.MouseState(buttons, x, y);
  EXPECT_NEAR(host.now, 0.3, 1e-9);
  EXPECT_EQ(buttons, 0);
  const int idles = host.idles;
  p.MouseState(buttons, x, y);  // no new press: this one waits again
  EXPECT_EQ(host.idles, idles + 1);
}

TEST_F(PlatformTest, QuitMakesEveryLaterReadThrow) {
  host.Key(KeyStroke{'a', 0});
  HostEvent quit;
  quit.type = HostEvent::Type::Quit;
  host.events.push_back(quit);
  EXPECT_THROW(p.Inkey(), QuitRequested);
  EXPECT_THROW(p.Inkey(), QuitRequested);
  int buttons, x, y;
  EXPECT_THROW(p.MouseState(buttons, x, y), QuitRequested);
}

TEST_F(PlatformTest, ReadsAndPausesAreCheckpoints) {
  int ticks = 0;
  p.RegisterClockEvent([&] { ++ticks; });
  p.EnableClockEvent();
  host.now = 1.0;
  p.Inkey();
  EXPECT_EQ(ticks, 1);
  host.now = 2.0;
  p.TimeOfDay();
  EXPECT_EQ(ticks, 2);
  p.PauseSeconds(2.5);  // wakes for the ticks due at 3 and 4 on time
  EXPECT_EQ(ticks, 4);
  EXPECT_NEAR(host.now, 4.501, 1e-9);
  p.SuspendClockEvent();
  p.Pause(1000);
  EXPECT_EQ(ticks, 4);
  p.EnableClockEvent();
  EXPECT_EQ(ticks, 5);
}

// The operations pass reads its command with the clock event suspended, then enables it
// and pauses. Where waits end at input, an idle player must still see every minute, on
// time: each tick runs within a frame of falling due, and none is merged into the next.
TEST_F(PlatformTest, AnIdlePassReadingWithTheClockSuspendedKeepsEveryTickOnTime) {
  host.endsAtInput = true;
  std::vector<double> ranAt;
  p.RegisterClockEvent([&] { ranAt.push_back(host.now); });
  p.EnableClockEvent();
  const double start = host.now;
  while (host.now < start + 10) {
    p.SuspendClockEvent();
    for (int read = 0; read < 3; ++read) EXPECT_EQ(p.Inkey(), "");
    p.EnableClockEvent();
    p.PauseUnlessInput(0.1);
  }
  ASSERT_GE(ranAt.size(), 9u);
  for (size_t i = 0; i < ranAt.size(); ++i) {
    EXPECT_NEAR(ranAt[i], start + 1.0 + double(i), kFrameSeconds) << "tick " << i;
  }

  // A message waiting for its answer keeps the event suspended: its ticks are one, as
  // ever, and its reads still wait long, a few short ones after each tick aside.
  ranAt.clear();
  const int idles = host.idles;
  p.SuspendClockEvent();
  const double waitFrom = host.now;
  while (host.now < waitFrom + 5) EXPECT_EQ(p.Inkey(), "");
  EXPECT_LE(host.idles - idles, 5 * 12);
  p.EnableClockEvent();
  EXPECT_EQ(ranAt.size(), 1u);
}

// A pause the player may cut short and the read after it: elsewhere the pause and the
// read's step; where waits end at input, one wait, which goes on for the player up to
// the next tick (up to the longest quiet wait with no tick to come).
TEST_F(PlatformTest, APauseAndTheReadAfterItAreOneWait) {
  p.RegisterClockEvent([] {});
  const struct {
    bool endsAtInput, clockOn;
    double readEnds;  // after the pause's start; below 0: at the tick
  } cases[] = {
      {false, true, 0.1 + kIdleWaitSeconds},
      {true, true, -1},
      {true, false, 0.1 + kQuietWaitSeconds},
  };
  for (const auto& c : cases) {
    host.endsAtInput = c.endsAtInput;
    if (c.clockOn) {
      p.EnableClockEvent();
    } else {
      p.DisableClockEvent();
    }
    const double start = host.now, due = p.clockEvent.nextDue();
    const int waits = host.idles + host.sleeps;
    p.PauseUnlessInput(0.1);
    EXPECT_EQ(p.Inkey(), "");
    EXPECT_NEAR(host.now, c.readEnds < 0 ? due : start + c.readEnds, 1e-9) << c.endsAtInput;
    if (c.endsAtInput) {
      EXPECT_EQ(host.idles + host.sleeps - waits, 1);
    }
  }
}

// Whatever would show that a pause was not waited in full waits the rest of it first.
TEST_F(PlatformTest, WhatWouldShowAHeldPauseWaitsItOutFirst) {
  host.endsAtInput = true;
  p.RegisterClockEvent([] {});
  const uint8_t sample = 128;
  const std::pair<const char*, std::function<double()>> cases[] = {
      {"time read", [&] { return p.Now(); }},
      {"time of day", [&] { return p.TimeOfDay() - host.startTimeOfDay - kTimeReadSeconds; }},
      {"frame", [&] { p.video.SetPixel(3, 3, host.presents % 15 + 1); p.Present(); return host.presentedAt; }},
      {"key flush", [&] { p.FlushKeys(); return host.now; }},
      {"pointer motion", [&] { int dx, dy; p.MouseMotion(dx, dy); return host.now; }},
      {"next pause", [&] { p.PauseUnlessInput(0.05); return host.now; }},
      {"text", [&] { p.host().WriteText("x"); return host.now; }},
      {"sound", [&] { p.host().PlayPcm(&sample, 0, 8000); return host.now; }},
  };
  for (const auto& [what, act] : cases) {
    p.Inkey();  // nothing held from the case before
    const double end = host.now + 0.1;
    p.PauseUnlessInput(0.1);
    EXPECT_NEAR(act(), end, 1e-9) << what;
  }
}

// Input during a held pause comes when the pause waited in full would have let it: a key
// or a button ends the pause where it comes, a pointer move does not, and what comes
// after the pause's end ends the read's wait for the player and is for the read after
// the next, as after a read's own step.
TEST_F(PlatformTest, InputDuringAHeldPauseIsTakenWhenItWouldHaveBeen) {
  host.endsAtInput = true;
  p.MouseReset();
  p.RegisterClockEvent([] {});
  constexpr double kPause = 0.1, kStep = kIdleWaitSeconds;
  HostEvent move, press;
  move.type = HostEvent::Type::PointerMove;
  move.x = 100;
  move.y = 50;
  press.type = HostEvent::Type::PointerButtons;
  press.buttons = 1;
  const HostEvent key = testing::FakeHost::KeyEvent(KeyStroke{'k', 0});
  struct Case {
    const char* what;
    HostEvent event;
    double at;           // after the pause began
    std::string first;   // what the read after the pause gives
    double firstEnds;    // when it returns, after the pause began
    std::string second;  // what the read after that gives
  };
  const Case cases[] = {
      {"key in the pause", key, 0.05, "k", 0.05, ""},
      {"key at the pause's end", key, kPause, "k", kPause, ""},
      {"key in the read's step", key, kPause + kStep / 2, "", kPause + kStep / 2, "k"},
      {"key in the wait for the player", key, kPause + 0.5, "", kPause + 0.5, "k"},
      {"pointer move in the pause", move, 0.05, "", kPause + kQuietWaitSeconds, ""},
      {"press in the pause", press, 0.05, "", 0.05 + kStep, ""},
  };
  for (const Case& c : cases) {
    int buttons, x, y;
    p.MouseState(buttons, x, y);  // no press left over from the case before
    const double start = host.now;
    host.At(start + c.at, c.event);
    p.PauseUnlessInput(kPause);
    EXPECT_EQ(p.Inkey(), c.first) << c.what;
    EXPECT_NEAR(host.now - start, c.firstEnds, 1e-9) << c.what;
    if (c.event.type != HostEvent::Type::Key) {
      p.MouseState(buttons, x, y);
      EXPECT_EQ(buttons, c.event.buttons) << c.what;
      EXPECT_EQ(x, c.event.type == HostEvent::Type::PointerMove ? move.x : x) << c.what;
    }
    EXPECT_EQ(p.Inkey(), c.second) << c.what;
    host.timed.clear();
  }
}

// The operations pass at rest: its pause, a key read, which waits for the next tick,
// and a button read. Every tick runs as it falls due, and each costs one wait.
TEST_F(PlatformTest, AnIdlePassWaitsOnceATickAndRunsEveryTickOnTime) {
  host.endsAtInput = true;
  p.MouseReset();
  std::vector<double> ranAt;
  p.RegisterClockEvent([&] { ranAt.push_back(host.now); });
  p.EnableClockEvent();
  const double start = host.now;
  const int waits = host.idles + host.sleeps;
  int buttons, x, y;
  while (host.now < start + 10) {
    p.SuspendClockEvent();
    EXPECT_EQ(p.Inkey(), "");
    p.MouseState(buttons, x, y);
    p.EnableClockEvent();
    p.PauseUnlessInput(27 * kRoundSeconds);
  }
  ASSERT_EQ(ranAt.size(), 10u);
  for (size_t i = 0; i < ranAt.size(); ++i) EXPECT_NEAR(ranAt[i], start + 1.0 + double(i), 1e-9) << i;
  EXPECT_LE(host.idles + host.sleeps - waits, 10 + 1);
}

TEST_F(PlatformTest, TimeOfDayAndDateFollowTheHost) {
  host.startTimeOfDay = 86400 - 10;
  host.now = 4;
  EXPECT_NEAR(p.TimeOfDay(), 86400 - 6 + kTimeReadSeconds, 1e-6);
  EXPECT_EQ(p.Today(), (Date{2027, 3, 15}));
  host.now = 20;
  EXPECT_NEAR(p.TimeOfDay(), 10 + kTimeReadSeconds, 1e-6);
  EXPECT_EQ(p.Today(), (Date{2027, 3, 16}));
}

TEST_F(PlatformTest, AClockNoRunReachesGivesADateAndNoOverflow) {
  // The sanitizer build fails here where days are turned into an int that cannot hold
  // them; every build where the date runs away.
  for (const double now : {1e300, 1e18, std::numeric_limits<double>::infinity()}) {
    host.now = now;
    const Date d = p.Today();
    EXPECT_LE(d.year, kLastYear + 130) << now;
    EXPECT_GE(d.year, 2027) << now;
  }
}

TEST_F(PlatformTest, ExitThrowsTheCode) {
  try {
    p.Exit(30);
    FAIL();
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 30);
  }
}

}  // namespace
}  // namespace platform
