// SPDX-License-Identifier: GPL-3.0-or-later
// Win32Host around the game, in a real window that is never shown (run on a display of
// its own): the messages Windows would send it (keys, activation, minimising, the close
// box, the end of the session) are sent to it, and what it does is checked: the pause and
// its still clock, the options overlay and MORVANT.DSK, the close question, the keys the
// game gets, the window's place on the monitor, the screenshot.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/video.h"
#include "platform/win32/win32_host.h"
#include "platform/window/desktop_options.h"
#include "tests/unit/support/scratch_directory.h"

namespace platform::win32 {
namespace {

namespace fs = std::filesystem;
using Shown = window::HostOverlay::Shown;

// What SendMessageW takes besides the window, so that a player's actions can stand as constants in
// a table.
struct Message {
  UINT message;
  WPARAM w;
  LPARAM l;
};

// The low word of LPARAM is the repeat count, the scan code starts at bit 16, and bit 24 marks an
// extended key: Down, scan 0x50 and extended, gives 0x1500001. Bit 30 stays clear, so each message
// is a fresh press and not a key repeating.
Message Press(unsigned vk, uint8_t scan, bool extended = false, UINT message = WM_KEYDOWN) {
  return {message, vk, static_cast<LPARAM>(1 | (scan << 16) | (extended ? 1 << 24 : 0))};
}
const Message kF9 = Press(VK_F9, 0x43), kPause = Press(VK_PAUSE, 0x45);
// Windows delivers F10 as a system key even without Alt, because it opens the menu; as WM_KEYDOWN
// it would not test the path a real press takes.
const Message kF10 = Press(VK_F10, 0x44, false, WM_SYSKEYDOWN), kF12 = Press(VK_F12, 0x58);
const Message kEsc = Press(VK_ESCAPE, 0x01), kEnter = Press(VK_RETURN, 0x1C);
// The grey arrows share their scan codes with the keypad, and the extended flag is what sets them
// apart.
const Message kDown = Press(VK_DOWN, 0x50, true), kLeft = Press(VK_LEFT, 0x4B, true);
const Message kRight = Press(VK_RIGHT, 0x4D, true), kUp = Press(VK_UP, 0x48, true);
const Message kLeaves{WM_ACTIVATE, WA_INACTIVE, 0}, kComesBack{WM_ACTIVATE, WA_ACTIVE, 0};
const Message kAppLeaves{WM_ACTIVATEAPP, FALSE, 0}, kMinimised{WM_SIZE, SIZE_MINIMIZED, 0};
const Message kClose{WM_CLOSE, 0, 0};

std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Win32HostTest : ::testing::Test {
  void SetUp() override {
    home = fs::current_path();
    dir = morvant::testkit::MakeScratchDirectory();
    fs::current_path(dir);
  }
  void TearDown() override {
    // Closing the host may still write MORVANT.DSK, so it goes while the scratch directory is
    // there and is the current one.
    host.reset();
    fs::current_path(home);
    fs::remove_all(dir);
  }
  // A host whose window is open, its options from `dsk` (MORVANT.DSK) when kept.
  Win32Host& Open(const std::string& dsk = "", bool keep = false) {
    host.reset();  // which keeps its options as it closes
    // Removed only after the old host is gone, so that what it wrote on closing cannot reach the
    // next case.
    fs::remove(dir / "MORVANT.DSK");
    if (!dsk.empty()) std::ofstream(dir / "MORVANT.DSK", std::ios::binary) << dsk;
    host = std::make_unique<Win32Host>(window::DesktopOptions{}, false, nullptr);
    // Comes before the window opens, since the kept options decide its place, its size and whether
    // it fills the screen.
    if (keep) host->KeepOptionsInGameDirectory(false);
    // An ASSERT would return without a value, which a function returning a reference cannot do; a
    // failure is therefore recorded and the test runs on.
    EXPECT_TRUE(host->OpenScreen()) << "no window: is there a display?";
    return *host;
  }
  // The window belongs to this thread, so SendMessageW calls its procedure directly and returns
  // when the message is handled. The effect can be checked on the next line, with no message loop.
  LRESULT Send(const Message& m) { return ::SendMessageW(host->window(), m.message, m.w, m.l); }
  // Every event the game would read now (none of the host's waits is entered while the
  // game is held: the caller sees to that).
  std::vector<HostEvent> Events() {
    std::vector<HostEvent> events;
    HostEvent e;
    while (host->PollEvent(e)) events.push_back(e);
    return events;
  }
  // A message loop would derive WM_CHAR from the key press, but sent messages bypass it, so both
  // are sent by hand. Together they must give the game one key, not two.
  void Type(unsigned vk, uint8_t scan, wchar_t ch) {
    Send(Press(vk, scan));
    Send({WM_CHAR, ch, static_cast<LPARAM>(1 | (scan << 16))});
  }

  fs::path home, dir;
  std::unique_ptr<Win32Host> host;
};

// Each case sends its messages to a new host and compares the final overlay and whether the game
// is told to quit. A pause made by losing the focus ends when the focus returns, while one made
// with F9 outlasts it; a second close counts as a yes to the close question.
TEST_F(Win32HostTest, PauseOptionsAndCloseFollowTheMessages) {
  const struct {
    const char* what;
    bool assignment, focusPause;
    std::vector<Message> messages;
    Shown shown;
    bool quit;
  } cases[] = {
      {"F9", false, true, {kF9}, Shown::Paused, false},
      {"F9 twice", false, true, {kF9, kF9}, Shown::None, false},
      {"Pause, Esc", false, true, {kPause, kEsc}, Shown::None, false},
      {"Pause", false, true, {kPause}, Shown::Paused, false},
      {"focus lost", false, true, {kLeaves}, Shown::Paused, false},
      {"focus lost and back", false, true, {kLeaves, kComesBack}, Shown::None, false},
      {"another program active", false, true, {kAppLeaves}, Shown::Paused, false},
      {"minimised", false, true, {kMinimised}, Shown::Paused, false},
      {"F9, focus lost and back", false, true, {kF9, kLeaves, kComesBack}, Shown::Paused, false},
      {"focus lost without FOCUSPAUSE", false, false, {kLeaves, kMinimised}, Shown::None, false},
      {"F10", false, true, {kF10}, Shown::Options, false},
      {"F10, Esc", false, true, {kF10, kEsc}, Shown::None, false},
      {"F9, F10, F10", false, true, {kF9, kF10, kF10}, Shown::Paused, false},
      {"close outside an assignment", false, true, {kClose}, Shown::None, true},
      {"close in an assignment", true, true, {kClose}, Shown::CloseQuestion, false},
      {"close, Esc", true, true, {kClose, kEsc}, Shown::None, false},
      {"close, Enter", true, true, {kClose, kEnter}, Shown::None, true},
      {"close twice", true, true, {kClose, kClose}, Shown::None, true},
      {"paused, close, Esc", true, true, {kF9, kClose, kEsc}, Shown::Paused, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new window for each case, so no pause or open question carries over.
    Open(c.focusPause ? "" : "FOCUSPAUSE=no\n", true);
    host->SetAssignmentRunning(c.assignment);
    for (const Message& m : c.messages) Send(m);
    EXPECT_EQ(host->overlay().shown(), c.shown);
    bool quit = false;
    // PollEvent would not return while the game is held, as nobody here would release it. For a
    // held case `quit` therefore stays false, which is what the table expects.
    if (!host->overlay().HoldsGame()) {
      for (const HostEvent& e : Events()) quit = quit || e.type == HostEvent::Type::Quit;
    }
    EXPECT_EQ(quit, c.quit);
  }
}

TEST_F(Win32HostTest, HeldTheGameGetsNoKeysAndNoTime) {
  Open();
  Type('A', 0x1E, L'a');
  auto events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key, *KeyFromName("a"));
  // Two readings around the F9 press: the first shows that pausing does not set the clock back,
  // the second that it then stands still to the last digit.
  const double before = host->Now();
  Send(kF9);
  const double paused = host->Now();
  ::Sleep(20);
  EXPECT_EQ(host->Now(), paused) << "the clock moved while paused";
  Type('B', 0x30, L'b');
  Send(kRight);
  // The second F9 ends the pause. The B and the arrow pressed before it must be gone by now, not
  // saved up for the game; the same arrow sent afterwards does arrive.
  Send(kF9);
  EXPECT_GE(paused, before);
  EXPECT_TRUE(Events().empty()) << "keys reached the game while it was held";
  Send(kRight);
  events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key, *KeyFromName("Right"));
}

// The game asks for input while paused: it is held inside that call, its clock standing,
// until the player goes on (from another thread, as the player would).
TEST_F(Win32HostTest, APausedGameIsHeldInItsReadUntilThePlayerGoesOn) {
  Open();
  Send(kF9);
  const double paused = host->Now();
  double seenWhileHeld = -1;
  bool wasHeld = false;
  const HWND window = host->window();
  Win32Host* h = host.get();
  std::thread player([&] {
    // The wait is bounded at 10000 rounds of about a millisecond. F9 is posted afterwards in
    // either case, so a host that never holds fails the check of `wasHeld` instead of hanging the
    // test.
    for (int i = 0; i < 10000 && !h->holding(); ++i) ::Sleep(1);
    wasHeld = h->holding();
    ::Sleep(30);
    seenWhileHeld = h->Now();
    // Posted, not sent: the message joins the queue of the thread that owns the window, and the
    // held PollEvent has to take it from there to be released.
    const Message m = kF9;
    ::PostMessageW(window, m.message, m.w, m.l);
  });
  HostEvent e;
  const bool got = host->PollEvent(e);
  // The thread writes `wasHeld` and `seenWhileHeld` without a lock, so they may be read only after
  // the join.
  player.join();
  EXPECT_TRUE(wasHeld);
  EXPECT_FALSE(got) << "the host's own key reached the game";
  EXPECT_EQ(seenWhileHeld, paused);
  EXPECT_EQ(host->overlay().shown(), Shown::None);
}

TEST_F(Win32HostTest, TheOverlayIsDrawnOverThePictureNeverIntoIt) {
  Open();
  std::vector<uint32_t> picture(kScreenWidth * kScreenHeight);
  // Each pixel's colour is worked out from its index, with the top byte set: pixel 0 is
  // 0xFF000000, pixel 1 is 0xFF9E3779. With such varied neighbours, a shifted or dimmed picture
  // does not pass for the same one.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  host->Present(picture.data());
  EXPECT_EQ(host->shownPicture(), picture);
  Send(kF10);
  EXPECT_NE(host->shownPicture(), picture);
  Send(kEsc);
  // Nothing was presented again, so the host must have kept the picture untouched beneath the
  // overlay.
  EXPECT_EQ(host->shownPicture(), picture);
}

TEST_F(Win32HostTest, OptionsComeFromTheFileTakeEffectAtOnceAndAreKeptThere) {
  Open("# the player's own line\nSCALE=integer\nVOLUME=50\nSIGNALS=plain\nCONTROLLER=no\n", true);
  EXPECT_EQ(host->options().scaling, window::Scaling::Integer);
  EXPECT_FALSE(host->options().signalShapes);
  EXPECT_FALSE(host->options().controller);
  EXPECT_DOUBLE_EQ(host->sound().gain(), window::SoundGain(host->options()));
  Send(kF10);
  Send(kDown);
  Send(kDown);  // the volume
  Send(kRight);
  EXPECT_EQ(host->options().volume, 60);
  // Gain is the square of the volume: 60 percent gives 0.6 * 0.6 = 0.36.
  EXPECT_DOUBLE_EQ(host->sound().gain(), 0.36);
  // A click on the next line (mute) steps it.
  const window::PictureRect& d = host->pictureRect();
  // From a text cell to window pixels: cells are 8 by 16, and the picture is stretched to `d.w` by
  // `d.h` from (d.x, d.y). At twice the size, picture pixel 100 lies 200 to the right of d.x. The
  // 8 added to the row aims at the middle of the line, and dividing last loses the least to
  // rounding.
  const int x = d.x + (window::kPanelColumn + 8) * 8 * d.w / kScreenWidth;
  const int y = d.y + ((window::kPanelRow + 2 + window::HostOverlay::kMute) * 16 + 8) * d.h / kScreenHeight;
  Send({WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)});
  Send({WM_LBUTTONUP, 0, MAKELPARAM(x, y)});
  EXPECT_TRUE(host->options().mute);
  EXPECT_EQ(host->sound().gain(), 0.0);
  for (int i = 0; i < window::HostOverlay::kMute; ++i) Send(kUp);  // up to the scaling
  Send(kLeft);
  EXPECT_EQ(host->options().scaling, window::Scaling::Sharp);
  Send(kEsc);
  // Read while the host is still open: the options have to be on disk once the overlay closes, not
  // only when the program ends. Muting leaves the volume at 60, so both lines are expected.
  const std::string kept = Text(dir / "MORVANT.DSK");
  for (const char* line : {"# the player's own line", "SCALE=sharp", "VOLUME=60", "MUTE=yes",
                           "SIGNALS=plain", "CONTROLLER=no"}) {
    EXPECT_NE(kept.find(line), std::string::npos) << line << " in\n" << kept;
  }
  window::DesktopOptions read;
  std::vector<std::string> problems;
  // The host's own output, the player's comment line included, must go back through the reader
  // without a complaint.
  window::ReadDesktopOptions(kept, read, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(read.volume, 60);
  EXPECT_TRUE(read.mute);
}

TEST_F(Win32HostTest, TheWindowOpensWhereItWasLeftWithinTheMonitor) {
  // A place off the monitor is moved inside with its size kept. A size too big for the monitor is
  // dropped for the one used when no place is given.
  const struct {
    const char* dsk;
    int width, height;  // the inside's size wanted; 0: a whole multiple that fits
  } cases[] = {
      {"WINDOW=-5000,-5000,800,600\n", 800, 600},
      {"WINDOW=100,80,700,500\n", 700, 500},
      {"WINDOW=0,0,9000,7000\n", 0, 0},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dsk);
    Open(c.dsk, true);
    // The outside is in screen coordinates and includes the frame; the inside starts at 0,0, so
    // its right and bottom are its width and height.
    RECT outside, inside;
    ASSERT_TRUE(::GetWindowRect(host->window(), &outside));
    ASSERT_TRUE(::GetClientRect(host->window(), &inside));
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless the size is filled in first.
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromWindow(host->window(), MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT& work = monitor.rcWork;
    EXPECT_TRUE(outside.left >= work.left && outside.top >= work.top && outside.right <= work.right &&
                outside.bottom <= work.bottom)
        << outside.left << "," << outside.top << " " << outside.right << "," << outside.bottom;
    if (c.width) {
      EXPECT_EQ(inside.right, c.width);
      EXPECT_EQ(inside.bottom, c.height);
    } else {
      EXPECT_EQ(inside.right % kScreenWidth, 0) << inside.right;
      // Four to three: 1280 by 960, say, gives 3840 on both sides.
      EXPECT_EQ(inside.right * 3, inside.bottom * 4);
      // The bracket is the width of the frame. One more screen width added to the inside and the
      // frame must exceed the work area, or the host chose too small a multiple.
      EXPECT_GT(inside.right + kScreenWidth + (outside.right - outside.left - inside.right), work.right - work.left)
          << "a larger multiple would have fitted";
    }
  }
  // Left there, it is kept; full screen with the place it goes back to.
  Open("WINDOW=100,80,700,500\nFULLSCREEN=yes\n", true);
  EXPECT_TRUE(host->fullScreen());
  host->CloseScreen();
  window::DesktopOptions kept;
  std::vector<std::string> problems;
  window::ReadDesktopOptions(Text(dir / "MORVANT.DSK"), kept, problems);
  EXPECT_TRUE(kept.fullScreen);
  ASSERT_TRUE(kept.window.has_value());
  // The size asked for, not that of the monitor which the window covers while full screen.
  EXPECT_EQ(kept.window->width, 700);
  EXPECT_EQ(kept.window->height, 500);
}

TEST_F(Win32HostTest, TheSessionsEndEndsTheGameAtOnceWithTheOptionsKept) {
  Open("", true);
  // With an assignment running an ordinary close would ask first; the end of the session must not.
  host->SetAssignmentRunning(true);
  EXPECT_EQ(Send({WM_QUERYENDSESSION, 0, 0}), TRUE) << "the shutdown was held up";
  Send({WM_ENDSESSION, TRUE, 0});
  EXPECT_EQ(host->overlay().shown(), Shown::None) << "a question nobody can answer";
  ASSERT_TRUE(fs::exists(dir / "MORVANT.DSK"));
  // The test began without a MORVANT.DSK, so this line can only have come from the host.
  EXPECT_NE(Text(dir / "MORVANT.DSK").find("WINDOW="), std::string::npos);
  const auto events = Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, HostEvent::Type::Quit);
}

TEST_F(Win32HostTest, F12WritesThePictureAsAPngAndFlashes) {
  Open();
  // One flat colour, so each pixel is the bytes 20 40 60 in the PNG and two neighbours can be
  // searched for. That works only while the rows are stored uncompressed.
  std::vector<uint32_t> picture(kScreenWidth * kScreenHeight, 0xFF204060u);
  host->Present(picture.data());
  Send(kF9);  // the overlay is not in the screenshot
  Send(kF12);
  const std::string path = host->lastScreenshot();
  ASSERT_FALSE(path.empty());
  // The path is UTF-8, and a plain string would be taken in the system's code page; going through
  // u8string keeps other letters right.
  const std::string png = Text(fs::path(std::u8string(path.begin(), path.end())));
  // Deleted as soon as it is read, so that a failing ASSERT below leaves no file behind.
  fs::remove(fs::path(std::u8string(path.begin(), path.end())));
  EXPECT_NE(path.find("MORVANT-"), std::string::npos);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // PNG numbers have their high byte first; width and height stand at 16 and 20, after the
  // signature and the first chunk's length and type. The casts keep a byte above 0x7F from
  // spreading its sign over the others.
  auto big32 = [&](size_t at) {
    return (uint8_t(png[at]) << 24) | (uint8_t(png[at + 1]) << 16) | (uint8_t(png[at + 2]) << 8) | uint8_t(png[at + 3]);
  };
  EXPECT_EQ(big32(16), kScreenWidth);
  EXPECT_EQ(big32(20), kScreenHeight);
  // The stored rows carry the picture's colour, not the dimmed one.
  EXPECT_NE(png.find(std::string("\x20\x40\x60\x20\x40\x60", 6)), std::string::npos);
  // The pause ends first, so that a picture that differs after F12 is due to the flash and not to
  // the overlay.
  Send(kF9);
  Send(kF12);
  EXPECT_NE(host->shownPicture(), picture) << "no flash";
  fs::remove(fs::path(std::u8string(host->lastScreenshot().begin(), host->lastScreenshot().end())));
}

}  // namespace
}  // namespace platform::win32
