// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop host around the game, against a real X server (run under xvfb-run): the
// pause holds the game's time and keys, the options overlay and the close question are
// drawn over the picture and leave it as it was, F12 writes the picture, and a game
// controller (SDL's virtual joystick) gives the keys it stands for, plugged in while the
// window is open. A held host blocks in its call, so a second thread plays the player.
#include <SDL.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "platform/sdl/sdl_host.h"
#include "x_driver.h"

namespace {

using desktop_test::XDriver;
using platform::HostEvent;
using platform::KeyStroke;
using platform::sdl::SdlHost;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kPatience = 10.0;  // seconds anything may take on a loaded machine
constexpr uint32_t kWhite = 0xFFFFFFu;

std::optional<HostEvent> WaitFor(SdlHost& host, const std::function<bool(const HostEvent&)>& wanted) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(kPatience);
  HostEvent e;
  while (Clock::now() < deadline) {
    while (host.PollEvent(e)) {
      if (wanted(e)) return e;
    }
    host.Idle(0.01);
  }
  return std::nullopt;
}

// Runs the host (reads and idle waits) until `done` holds.
bool PumpUntil(SdlHost& host, const std::function<bool()>& done) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(kPatience);
  HostEvent e;
  while (!done() && Clock::now() < deadline) {
    while (host.PollEvent(e)) {
    }
    host.Idle(0.01);
  }
  return done();
}

bool KeyWith(const HostEvent& e, uint8_t ch, uint8_t scan) {
  return e.type == HostEvent::Type::Key && e.key.ch == ch && (scan == 0 || e.key.scan == scan);
}

// Polls what the server shows until `shown` holds (another connection, so it works while
// the host is blocked in its hold).
bool Until(const std::function<bool()>& shown) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(kPatience);
  while (Clock::now() < deadline) {
    if (shown()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

class AroundGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.connected()) << "no X server: run under xvfb-run";
    ASSERT_TRUE(host.OpenScreen());
    auto w = x.FindWindow("MORVANT", kPatience);
    ASSERT_TRUE(w);
    window = *w;
    x.Focus(window);
    std::vector<uint32_t> white(640 * 480, 0xFFFFFFFFu);
    host.Present(white.data());
    Drain();
  }
  void Drain() {
    HostEvent e;
    for (int i = 0; i < 20; ++i) {
      while (host.PollEvent(e)) {
      }
      host.Idle(0.01);
    }
  }
  // The middle of the picture, and a point of it no overlay panel covers.
  uint32_t Middle() { return x.PixelAt(window, 640, 480); }
  uint32_t Corner() { return x.PixelAt(window, 20, 20); }
  bool Dimmed() { return Corner() != kWhite && (Corner() & 0xFF) < 0x80; }

  XDriver x;
  SdlHost host;
  Window window = 0;
};

TEST_F(AroundGameTest, PauseHoldsTheGamesTimeAndItsKeys) {
  // The game's span is read inside the real one, so that a slow moment between two
  // readings can only make the real span longer.
  const auto realBefore = Clock::now();
  const double gameBefore = host.Now();
  double heldAtLeast = 0;
  std::thread player([&] {
    XDriver p;
    p.Tap(XK_F9);
    if (!Until([&] { return (p.PixelAt(window, 20, 20) & 0xFF) < 0x80; })) return;
    // Held for at least this long: the game was held before this started.
    const auto held = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    p.Tap(XK_x);  // the game must never see it
    heldAtLeast = std::chrono::duration<double>(Clock::now() - held).count();
    p.Tap(XK_Pause);
    p.Tap(XK_y);
  });
  const auto y = WaitFor(host, [](const HostEvent& e) { return e.type == HostEvent::Type::Key; });
  const double game = host.Now() - gameBefore;
  const double real = std::chrono::duration<double>(Clock::now() - realBefore).count();
  player.join();
  ASSERT_GT(heldAtLeast, 0) << "the picture was never dimmed";
  ASSERT_TRUE(y);
  EXPECT_EQ(y->key.ch, 'y') << "a key typed while paused reached the game";
  EXPECT_LE(game, real - heldAtLeast + 1e-3);
  EXPECT_EQ(Middle(), kWhite) << "the picture came back as it was";
  EXPECT_EQ(Corner(), kWhite);
}

TEST_F(AroundGameTest, OptionsOverlayChangesTheVolumeAndEscLeavesThePicture) {
  const int volume = host.options().volume;
  std::thread player([&] {
    XDriver p;
    p.Tap(XK_F10);
    if (!Until([&] { return (p.PixelAt(window, 20, 20) & 0xFF) < 0x80; })) return;
    p.Tap(XK_Down);
    p.Tap(XK_Down);
    p.Tap(XK_Left);
    p.Tap(XK_Escape);
    p.Tap(XK_z);
  });
  const auto z = WaitFor(host, [](const HostEvent& e) { return e.type == HostEvent::Type::Key; });
  player.join();
  ASSERT_TRUE(z);
  EXPECT_EQ(z->key.ch, 'z');
  EXPECT_EQ(host.options().volume, volume - 10);
  EXPECT_EQ(Corner(), kWhite);
}

TEST_F(AroundGameTest, CloseAsksDuringAnAssignmentAndASecondCloseEndsIt) {
  host.SetAssignmentRunning(true);
  // The question's band at the bottom of the picture.
  auto asked = [&](XDriver& p) { return p.PixelAt(window, 4, 950) != kWhite; };
  std::thread player([&] {
    XDriver p;
    p.RequestClose(window);
    if (!Until([&] { return asked(p); })) return;
    p.Tap(XK_Escape);  // keep playing
    p.Tap(XK_k);
  });
  const auto k = WaitFor(host, [](const HostEvent& e) { return e.type != HostEvent::Type::PointerMove; });
  player.join();
  ASSERT_TRUE(k);
  EXPECT_TRUE(KeyWith(*k, 'k', 0)) << "Esc keeps playing, and gives the game no key";

  std::thread again([&] {
    XDriver p;
    p.RequestClose(window);
    if (!Until([&] { return asked(p); })) return;
    p.RequestClose(window);
  });
  const auto quit = WaitFor(host, [](const HostEvent& e) { return e.type == HostEvent::Type::Quit; });
  again.join();
  EXPECT_TRUE(quit);
}

TEST_F(AroundGameTest, F12WritesThePictureIntoThePicturesFolder) {
  const fs::path folder = fs::temp_directory_path() / ("morvant-pictures-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
  x.Tap(XK_F12);
  PumpUntil(host, [&] { return !host.lastScreenshot().empty(); });
  unsetenv("XDG_PICTURES_DIR");
  EXPECT_TRUE(PumpUntil(host, [&] { return Corner() == kWhite; })) << "the flash ends";
  ASSERT_FALSE(host.lastScreenshot().empty());
  const fs::path shot = host.lastScreenshot();
  EXPECT_EQ(shot.parent_path(), folder);
  EXPECT_EQ(shot.filename().string().rfind("MORVANT-", 0), 0u);
  // A PNG of 640 x 480: its header and the size in IHDR.
  std::ifstream in(shot, std::ios::binary);
  std::vector<unsigned char> head(24);
  in.read(reinterpret_cast<char*>(head.data()), 24);
  EXPECT_EQ(std::string(head.begin() + 1, head.begin() + 4), "PNG");
  EXPECT_EQ((head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19]), 640);
  EXPECT_EQ((head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23]), 480);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  fs::remove_all(folder);
}

// A pad as SDL's virtual joystick: every button and axis of a game controller.
int AttachPad() {
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  return SDL_JoystickAttachVirtualEx(&desc);
}

TEST_F(AroundGameTest, AControllerPluggedInGivesItsKeys) {
  const int index = AttachPad();
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_TRUE(pad);
  // Pressed and let go, and what the game must get for it.
  struct Case {
    int button;
    uint8_t ch, scan;
  } cases[] = {{SDL_CONTROLLER_BUTTON_A, 13, 0},
               {SDL_CONTROLLER_BUTTON_B, 27, 0},
               {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, platform::key::kRight},
               {SDL_CONTROLLER_BUTTON_X, 's', 0},
               {SDL_CONTROLLER_BUTTON_START, 'm', 0},
               {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 9, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    SDL_JoystickSetVirtualButton(pad, c.button, 1);
    const auto k = WaitFor(host, [](const HostEvent& e) { return e.type == HostEvent::Type::Key; });
    SDL_JoystickSetVirtualButton(pad, c.button, 0);
    ASSERT_TRUE(k);
    EXPECT_TRUE(KeyWith(*k, c.ch, c.scan)) << int(k->key.ch) << " " << int(k->key.scan);
  }
  EXPECT_EQ(host.controllers().count(), 1);
  // The stick pushed right steps the view.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  const auto step = WaitFor(host, [](const HostEvent& e) { return e.type == HostEvent::Type::Key; });
  ASSERT_TRUE(step);
  EXPECT_TRUE(KeyWith(*step, 0, platform::key::kAltRight));
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  EXPECT_TRUE(PumpUntil(host, [&] { return host.controllers().count() == 0; })) << "unplugged";
}

}  // namespace
