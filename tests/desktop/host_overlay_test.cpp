// SPDX-License-Identifier: GPL-3.0-or-later
// What every windowed backend shares around the game: the pause, the options overlay and
// the close question, MORVANT.DSK's new settings, where a window opens again, the
// screenshot's folder and name, the sound's gain. No display.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/video.h"
#include "platform/window/controller_map.h"
#include "platform/window/desktop_options.h"
#include "platform/window/host_overlay.h"
#include "platform/window/pause_clock.h"
#include "platform/window/screenshot.h"
#include "platform/window/window_memory.h"

namespace {

using namespace platform::window;
using Key = OverlayKey;
using Shown = HostOverlay::Shown;
namespace fs = std::filesystem;

// Times are in one unit throughout, and the clock reads the time given less all the time spent
// paused. The pause from 5 to 12 takes out 7, so 13 reads as 6.
TEST(PauseClock, NoTimePassesWhilePaused) {
  PauseClock clock;
  EXPECT_DOUBLE_EQ(clock.Now(5), 5);
  clock.Pause(5);
  EXPECT_DOUBLE_EQ(clock.Now(9), 5);
  // If this call restarted the pause at 9, the resume at 12 would take out only 3 and the next
  // reading would be 9, not 5.
  clock.Pause(9);  // a second pause request changes nothing
  clock.Resume(12);
  EXPECT_DOUBLE_EQ(clock.Now(12), 5);
  EXPECT_DOUBLE_EQ(clock.Now(13), 6);
  clock.Resume(14);  // not paused: nothing taken out
  clock.Pause(20);
  clock.Resume(30);
  // The second pause, 20 to 30, adds 10 to the 7 already taken out: 31 - 17 = 14.
  EXPECT_DOUBLE_EQ(clock.Now(31), 14);
  // Follow takes the wanted state instead of a request: true pauses, false resumes. This pause
  // runs from 31 to 41, so 27 is out in all and 42 reads as 15.
  clock.Follow(true, 31);
  EXPECT_DOUBLE_EQ(clock.Now(40), 14);
  clock.Follow(false, 41);
  EXPECT_DOUBLE_EQ(clock.Now(42), 15);
}

// One step of a flow: an input and what must be shown after it.
struct Step {
  // Close asks with an assignment running, CloseOutside without one; RunFlow turns them into
  // CloseRequested(true) and CloseRequested(false).
  enum Input { Press, Close, CloseOutside, FocusLost, FocusGained } input;
  // Read for Press steps alone. The other inputs still have to fill it in, and the tables put Esc
  // there.
  Key key;
  // Not compared when quit is set, so a quitting step may hold any value here.
  Shown shown;
  bool quit = false;
};

// Runs the steps in order on one overlay, so each step starts from the state the last one left.
// The options come by value because an overlay writes into the object it is given; the copy lives
// for the whole run and the caller's stays as it was.
void RunFlow(const std::vector<Step>& steps, DesktopOptions options = {}) {
  HostOverlay overlay(options);
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(n++));
    HostOverlay::Outcome o;
    switch (s.input) {
      case Step::Press: o = overlay.Press(s.key); break;
      case Step::Close: o = overlay.CloseRequested(true); break;
      case Step::CloseOutside: o = overlay.CloseRequested(false); break;
      case Step::FocusLost: o = overlay.FocusLost(); break;
      case Step::FocusGained: o = overlay.FocusGained(); break;
    }
    EXPECT_EQ(o.quit, s.quit);
    // Once the program is to end, what the overlay still shows does not matter, so it is left
    // unchecked.
    if (!s.quit) {
      EXPECT_EQ(overlay.shown(), s.shown);
    }
    // Checked after every step, quitting ones too: the game is held exactly while something is
    // shown.
    EXPECT_EQ(overlay.HoldsGame(), overlay.shown() != Shown::None);
  }
}

TEST(HostOverlay, PauseOptionsAndCloseQuestionFlows) {
  // The map runs the flows in the order of their names, not as written. That is harmless because
  // RunFlow makes a new overlay for each.
  const std::map<std::string, std::vector<Step>> flows = {
      {"pause and go on",
       {{Step::Press, Key::Pause, Shown::Paused}, {Step::Press, Key::Left, Shown::Paused},
        {Step::Press, Key::Pause, Shown::None}}},
      {"options over a pause come back to it",
       {{Step::Press, Key::Pause, Shown::Paused}, {Step::Press, Key::Options, Shown::Options},
        {Step::Press, Key::Esc, Shown::Paused}, {Step::Press, Key::Esc, Shown::None}}},
      {"options toggle with their key",
       {{Step::Press, Key::Options, Shown::Options}, {Step::Press, Key::Pause, Shown::Options},
        {Step::Press, Key::Options, Shown::None}}},
      {"the question kept playing",
       {{Step::Close, Key::Esc, Shown::CloseQuestion}, {Step::Press, Key::Left, Shown::CloseQuestion},
        {Step::Press, Key::Esc, Shown::None}}},
      {"the question answered yes", {{Step::Close, Key::Esc, Shown::CloseQuestion},
                                     {Step::Press, Key::Enter, Shown::None, true}}},
      {"a second close ends it", {{Step::Close, Key::Esc, Shown::CloseQuestion},
                                  {Step::Close, Key::Esc, Shown::None, true}}},
      {"the question over the options goes back to them",
       {{Step::Press, Key::Options, Shown::Options}, {Step::Close, Key::Esc, Shown::CloseQuestion},
        {Step::Press, Key::Esc, Shown::None}}},
      {"outside an assignment at once", {{Step::CloseOutside, Key::Esc, Shown::None, true}}},
      {"focus lost and back",
       {{Step::FocusLost, Key::Esc, Shown::Paused}, {Step::FocusGained, Key::Esc, Shown::None}}},
      {"a pause asked for outlasts the focus",
       {{Step::Press, Key::Pause, Shown::Paused}, {Step::FocusLost, Key::Esc, Shown::Paused},
        {Step::FocusGained, Key::Esc, Shown::Paused}}},
  };
  for (const auto& [name, steps] : flows) {
    SCOPED_TRACE(name);
    RunFlow(steps);
  }
  // With the setting off, losing the focus must neither show the pause nor hold the game.
  DesktopOptions noFocusPause;
  noFocusPause.pauseOnFocusLoss = false;
  RunFlow({{Step::FocusLost, Key::Esc, Shown::None}}, noFocusPause);
}

TEST(HostOverlay, OptionsChangeTheirValuesAndSayWhich) {
  DesktopOptions options;
  // The overlay works on this very object, so the checks below read the new values from options
  // without asking the overlay for them.
  HostOverlay overlay(options);
  overlay.Press(Key::Options);
  // The options open with the scaling line chosen. Right goes from the default to Integer, the
  // first Left goes back to the default, and the second wraps to Nearest.
  EXPECT_EQ(overlay.Press(Key::Right).changed, HostOverlay::kScaling);
  EXPECT_EQ(options.scaling, Scaling::Integer);
  overlay.Press(Key::Left);
  overlay.Press(Key::Left);
  EXPECT_EQ(options.scaling, Scaling::Nearest);  // round the three
  overlay.Press(Key::Down);
  overlay.Press(Key::Down);
  ASSERT_EQ(overlay.line(), HostOverlay::kVolume);
  // A changed value of -1 means that nothing changed. Unlike the scaling, the volume stops at its
  // ends instead of wrapping.
  EXPECT_EQ(overlay.Press(Key::Right).changed, -1);  // already at 100
  // Ten presses take 100 down to 0 in steps of 10; the two extra ones show that it stays at 0.
  for (int i = 0; i < 12; ++i) overlay.Press(Key::Left);
  EXPECT_EQ(options.volume, 0);
  // Enter steps a value forward as Right does, here from 0 to 10.
  EXPECT_EQ(overlay.Press(Key::Enter).changed, HostOverlay::kVolume);
  EXPECT_EQ(options.volume, 10);
  EXPECT_NE(overlay.LineText(HostOverlay::kVolume).find("< 10 >"), std::string::npos);
  overlay.Press(Key::Up);
  overlay.Press(Key::Up);
  overlay.Press(Key::Up);  // round to the last line
  ASSERT_EQ(overlay.line(), HostOverlay::kController);
  overlay.Press(Key::Enter);
  EXPECT_FALSE(options.controller);
  // Each line flips its own option and no other.
  for (int line : {HostOverlay::kFullScreen, HostOverlay::kMute, HostOverlay::kFocusPause,
                   HostOverlay::kSignals}) {
    // The cursor starts on the last line, so Down has to wrap round for the search to reach these
    // lines; if it stopped there, the loop would not end. The copy lets Left be checked as the
    // exact undoing of Right.
    const DesktopOptions before = options;
    while (overlay.line() != line) overlay.Press(Key::Down);
    EXPECT_EQ(overlay.Press(Key::Right).changed, line);
    EXPECT_NE(options, before);
    overlay.Press(Key::Left);
    EXPECT_EQ(options, before);
  }
}

TEST(HostOverlay, PointerChoosesAndStepsALineAndClosesOutside) {
  DesktopOptions options;
  HostOverlay overlay(options);
  // With nothing shown the overlay asks for no redraw, which leaves the click to the game.
  EXPECT_FALSE(overlay.Click(320, 240, 1).redraw);  // nothing shown: the game's click
  overlay.Press(Key::Options);
  // The option lines begin two text rows below the panel's top row. A row is 16 pixels high, and
  // the 8 puts the click in the middle of it.
  const int volumeY = (kPanelRow + 2 + HostOverlay::kVolume) * 16 + 8;
  // A click both chooses the line and steps its value: 2 steps back, from 100 to 90, and 1 below
  // steps forward again.
  EXPECT_EQ(overlay.Click(320, volumeY, 2).changed, HostOverlay::kVolume);
  EXPECT_EQ(options.volume, 90);
  EXPECT_EQ(overlay.line(), HostOverlay::kVolume);
  overlay.Click(320, volumeY, 1);
  EXPECT_EQ(options.volume, 100);
  // This point lies outside the panel, and a click there closes the options.
  overlay.Click(5, 5, 1);
  EXPECT_EQ(overlay.shown(), Shown::None);
}

// Pixels are stored row by row; x and y are not checked against the screen.
uint32_t At(const std::vector<uint32_t>& p, int x, int y) { return p[y * platform::kScreenWidth + x]; }

TEST(HostOverlay, DrawsOverThePictureOnlyWhileShown) {
  DesktopOptions options;
  HostOverlay overlay(options);
  // Filled with 1, not 0, so that a Draw which left the buffer alone would fail. With nothing
  // shown it must write 0, fully transparent, to every pixel.
  std::vector<uint32_t> pixels(platform::kScreenWidth * platform::kScreenHeight, 1);
  overlay.Draw(pixels.data());
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == 0; }));

  overlay.Press(Key::Pause);
  overlay.Draw(pixels.data());
  // The top byte is the opacity. Away from the text it must lie strictly between 0 and 255, so
  // that the game's picture is darkened but not hidden.
  const uint32_t corner = At(pixels, 0, 0);
  EXPECT_GT(corner >> 24, 0u);
  EXPECT_LT(corner >> 24, 255u);  // dimmed, still seen
  // "PAUSED" in the middle: opaque, and more than one colour in its row of cells.
  std::set<uint32_t> inks;
  // Six letters of 8 pixels make 48, centred on x = 320: 296 to 343. Text row 13 covers y from 208
  // to 223.
  for (int x = 296; x < 344; ++x) {
    for (int y = 13 * 16; y < 14 * 16; ++y) inks.insert(At(pixels, x, y));
  }
  EXPECT_GE(inks.size(), 2u);
  for (uint32_t p : inks) EXPECT_EQ(p >> 24, 255u);

  overlay.Press(Key::Options);
  overlay.Draw(pixels.data());
  // The chosen line stands out from the others.
  const int chosenY = (kPanelRow + 2) * 16 + 1, otherY = chosenY + 16;
  // Both pixels are in the same column and at the same height within their lines, so only the
  // marking of the chosen line should tell them apart.
  EXPECT_NE(At(pixels, (kPanelColumn + 3) * 8, chosenY), At(pixels, (kPanelColumn + 3) * 8, otherY));
}

TEST(HostOverlay, BlendingKeepsCoversAndDims) {
  std::vector<uint32_t> picture = {0xFF808080u, 0xFF808080u, 0xFF808080u};
  // Widened to a full screen row, since BlendOver gets no width and is asked here for one row;
  // three pixels would be too short a buffer.
  picture.resize(platform::kScreenWidth, 0xFF808080u);
  std::vector<uint32_t> over(platform::kScreenWidth, 0);
  over[1] = 0xFFFF0000u;
  over[2] = 0x80000000u;
  // Three cases in one row: opacity 0 keeps the picture, 0xFF replaces it, and black at 0x80
  // darkens the grey. The last is checked only as between 0 and 0x80, which leaves the rounding
  // free.
  BlendOver(over.data(), picture.data(), 1);
  EXPECT_EQ(picture[0], 0xFF808080u);
  EXPECT_EQ(picture[1], 0xFFFF0000u);
  EXPECT_LT(picture[2] & 0xFF, 0x80u);
  EXPECT_GT(picture[2] & 0xFF, 0u);
}

// Every backend's pad buttons end up in this one table.
TEST(ControllerMap, ButtonsGiveTheirKeysOrTheOverlaysAndTheStickSteps) {
  struct Case {
    PadButton button;
    const char* key;           // the key's script name while the game plays, or none
    std::optional<Key> inGame;  // the overlay key while the game plays
    std::optional<Key> held;    // the overlay key while the overlay is up
  } cases[] = {
      {PadButton::A, "Enter", {}, Key::Enter},
      {PadButton::B, "Esc", {}, Key::Esc},
      {PadButton::X, "s", {}, {}},
      {PadButton::Y, "c", {}, {}},
      {PadButton::LeftShoulder, "Shift+Tab", {}, {}},
      {PadButton::RightShoulder, "Tab", {}, {}},
      {PadButton::Start, "m", {}, {}},
      {PadButton::Back, nullptr, Key::Options, Key::Options},
      {PadButton::DpadUp, "Up", {}, Key::Up},
      {PadButton::DpadDown, "Down", {}, Key::Down},
      {PadButton::DpadLeft, "Left", {}, Key::Left},
      {PadButton::DpadRight, "Right", {}, Key::Right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button));
    const ControllerPress inGame = PressForButton(c.button, false);
    // Back has no key name, so the null is turned into an empty result here and never reaches
    // KeyFromName.
    EXPECT_EQ(inGame.key, c.key ? platform::KeyFromName(c.key) : std::nullopt);
    EXPECT_EQ(inGame.overlay, c.inGame);
    const ControllerPress held = PressForButton(c.button, true);
    // While the overlay is up no button may give a game key, not even X, Y or the shoulders, which
    // then do nothing at all.
    EXPECT_FALSE(held.key.has_value());
    EXPECT_EQ(held.overlay, c.held);
  }
  // A push past two thirds is one step; resting between a third and two thirds stays
  // where it was; only back below a third may step again.
  Stick stick;
  std::vector<ControllerPress> out;
  // The first 30000 steps; 15000 is not low enough to release, so the next 30000 gives nothing.
  // 5000 releases and 30000 steps again. Going straight to -30000 is a step the other way without
  // a rest between: three in all.
  for (int value : {30000, 15000, 30000, 5000, 30000, -30000}) stick.Move(true, value, false, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].key, platform::KeyFromName("Alt+Right"));
  EXPECT_EQ(out[1].key, platform::KeyFromName("Alt+Right"));
  EXPECT_EQ(out[2].key, platform::KeyFromName("Alt+Left"));
  out.clear();
  // Move adds to the list it is given, hence the clear before this. The first argument is true for
  // the sideways axis and false for up and down.
  stick.Move(false, 30000, false, out);  // up and down scroll nothing in the game
  EXPECT_TRUE(out.empty());
  stick.Move(false, -30000, true, out);
  // The sideways axis was left at -30000 by the loop above, and the overlay coming up does not
  // release it. It must pass through 0 before Left steps again; the other axis keeps its own
  // state.
  stick.Move(true, -30000, true, out);  // already left: no new step
  stick.Move(true, 0, true, out);
  stick.Move(true, -30000, true, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].overlay, Key::Up);
  EXPECT_EQ(out[1].overlay, Key::Left);
}

TEST(DesktopOptions, EverySettingSurvivesTheFileAndItsOtherLinesStay) {
  // Values such as volume 35 and mute differ from the defaults, so a setting lost on the way
  // through the text shows up when the two objects are compared.
  DesktopOptions options;
  options.scaling = Scaling::Nearest;
  options.fullScreen = true;
  options.window = WindowPlace{-40, 30, 1000, 750};
  options.volume = 35;
  options.mute = true;
  options.pauseOnFocusLoss = false;
  options.signalShapes = false;
  options.controller = false;
  // Four cases: a comment, a known setting with a remark behind it, an unknown name, and the first
  // setting again in lower case. Writing changes the value in place, keeps the remark and the
  // unknown line, and drops the repeat.
  const std::string old = "# mine\nSCALE=sharp # as I like it\nLATER=1\nscale=integer\n";
  const std::string text = WriteDesktopOptions(old, options);
  // rfind with position 0 tests for a prefix, so the old lines must come first and in their old
  // order; settings the text lacked may only follow them.
  EXPECT_EQ(text.rfind("# mine\nSCALE=nearest # as I like it\nLATER=1\n", 0), 0u) << text;
  EXPECT_EQ(text.find("scale=integer"), std::string::npos);
  DesktopOptions back;
  std::vector<std::string> problems;
  ReadDesktopOptions(text, back, problems);
  EXPECT_EQ(back, options);
  EXPECT_EQ(problems.size(), 1u);  // LATER
  // Written again, it stays as it is.
  EXPECT_EQ(WriteDesktopOptions(text, options), text);
  // No window known: no WINDOW line.
  EXPECT_EQ(WriteDesktopOptions("", DesktopOptions{}).find("WINDOW"), std::string::npos);
}

// The lines cover numbers out of range at both ends, words where a number or a known word belongs,
// too few and too many window fields, a width of zero and an empty value. Each must give exactly
// one problem.
TEST(DesktopOptions, WrongValuesAreToldAndLeaveTheDefault) {
  for (const char* line : {"VOLUME=101", "VOLUME=-1", "VOLUME=loud", "MUTE=maybe",
                           "WINDOW=1,2,3", "WINDOW=1,2,0,480", "WINDOW=1,2,640,480,9",
                           "SIGNALS=round", "FULLSCREEN="}) {
    SCOPED_TRACE(line);
    DesktopOptions options;
    std::vector<std::string> problems;
    ReadDesktopOptions(line, options, problems);
    EXPECT_EQ(options, DesktopOptions{});
    ASSERT_EQ(problems.size(), 1u);
    // Looks for the word not followed by an opening quote, so rewording the messages can break
    // this check.
    EXPECT_NE(problems[0].find("not \""), std::string::npos) << problems[0];
  }
}

TEST(DesktopOptions, SoundGainFollowsVolumeAndMute) {
  DesktopOptions o;
  EXPECT_DOUBLE_EQ(SoundGain(o), 1.0);
  // Starts below zero so that the gain of 0 at volume 0 passes the strict comparison; from there
  // each step of 10 must be louder than the last.
  double last = -1;
  for (int v = 0; v <= 100; v += 10) {
    o.volume = v;
    EXPECT_GT(SoundGain(o), last);
    last = SoundGain(o);
  }
  o.volume = 0;
  EXPECT_DOUBLE_EQ(SoundGain(o), 0.0);
  o.volume = 80;
  // Mute wins over a volume of 80, which itself stays as set.
  o.mute = true;
  EXPECT_DOUBLE_EQ(SoundGain(o), 0.0);
}

TEST(WindowMemory, OpensWhereItWasLeftWithinTheDesktop) {
  // Places are x, y, width, height. With nothing remembered, 1280 x 960 is centred: (1920 - 1280)
  // / 2 = 320 and (1040 - 960) / 2 = 40. A window past the right and bottom keeps its size and is
  // pushed back: 1920 - 800 = 1120 and 1040 - 600 = 440.
  const WindowPlace desk{0, 0, 1920, 1040};
  struct Case {
    const char* what;
    std::optional<WindowPlace> remembered;
    WindowPlace expected;
  };
  for (const Case& c : {
           Case{"nothing remembered", std::nullopt, {320, 40, 1280, 960}},
           Case{"kept", WindowPlace{100, 50, 900, 700}, {100, 50, 900, 700}},
           Case{"too big: largest multiple", WindowPlace{0, 0, 2600, 1950}, {0, 0, 1280, 960}},
           Case{"off the right and bottom", WindowPlace{1800, 900, 800, 600}, {1120, 440, 800, 600}},
           Case{"off the left and top", WindowPlace{-500, -20, 800, 600}, {0, 0, 800, 600}},
           Case{"below the smallest", WindowPlace{10, 10, 100, 80}, {10, 10, 1280, 960}},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlaceWindowAgain(c.remembered, desk), c.expected);
  }
  // A second monitor's area to the right.
  EXPECT_EQ(PlaceWindowAgain(WindowPlace{2000, 10, 640, 480}, {1920, 0, 1024, 768}),
            (WindowPlace{2000, 10, 640, 480}));
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folders.
    // What an earlier run left under the same name is removed before the folders are made.
    home_ = fs::temp_directory_path() / ("morvant-shot-" + std::to_string(::getpid()));
    fs::remove_all(home_);
    fs::create_directories(home_ / ".config");
    fs::create_directories(home_ / "Bilder");
  }
  void TearDown() override { fs::remove_all(home_); }
  // Looks the folder up in a made-up environment, so the real one has no influence. HOME is always
  // the test's own, and an unset name gives null as getenv does. The pointers handed out stay
  // valid because env outlives the call.
  std::string Folder(std::map<std::string, std::string> env) {
    env["HOME"] = home_.string();
    return PicturesFolder(
        [&](const char* name) {
          auto it = env.find(name);
          return it == env.end() ? static_cast<const char*>(nullptr) : it->second.c_str();
        },
        "GAMEDIR");
  }
  // Replaces the whole file. The stream is a temporary, closed at the end of the statement, so the
  // text is on disk before Folder reads it.
  void UserDirs(const std::string& text) { std::ofstream(home_ / ".config/user-dirs.dirs") << text; }
  fs::path home_;
};

TEST_F(ScreenshotTest, PicturesFolderAsTheXdgToolsFindIt) {
  const std::string bilder = (home_ / "Bilder").string();
  EXPECT_EQ(Folder({}), "GAMEDIR");  // no user-dirs.dirs
  UserDirs("# written by the tools\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(Folder({}), bilder);
  // An absolute path to an existing folder in the environment goes before the file; the relative
  // one below is passed over and the file decides again.
  EXPECT_EQ(Folder({{"XDG_PICTURES_DIR", home_.string() + "/.config"}}), home_.string() + "/.config");
  EXPECT_EQ(Folder({{"XDG_PICTURES_DIR", "relative/dir"}}), bilder);
  // Each line is refused for a different reason: the home folder itself, a folder that does not
  // exist, a relative path, no quotes, and $HOME without a slash after it. The fallback is used
  // each time.
  for (const char* line : {"XDG_PICTURES_DIR=\"$HOME/\"", "XDG_PICTURES_DIR=\"$HOME/None\"",
                           "XDG_PICTURES_DIR=\"Bilder\"", "XDG_PICTURES_DIR=$HOME/Bilder",
                           "XDG_PICTURES_DIR=\"$HOMEBilder\""}) {
    SCOPED_TRACE(line);
    UserDirs(line);
    EXPECT_EQ(Folder({}), "GAMEDIR");
  }
  // The usual file still holds the last refused line, so the right answer can only come from the
  // one under XDG_CONFIG_HOME. It also shows that a full path without $HOME is accepted.
  fs::create_directories(home_ / "cfg");
  std::ofstream(home_ / "cfg/user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << bilder << "\"\n";
  EXPECT_EQ(Folder({{"XDG_CONFIG_HOME", (home_ / "cfg").string()}}), bilder);
}

TEST_F(ScreenshotTest, NamedByTheTimeNeverOverwrittenNeverHalfWritten) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so month 0 must come out as 01; the other
  // parts are padded to two digits as well.
  t.tm_year = 2027 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 2;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  EXPECT_EQ(ScreenshotName(t), "MORVANT-20270102-090507.png");
  const std::string dir = (home_ / "Bilder").string();
  auto write = [](const std::string& path) {
    std::ofstream(path) << "png";
    return true;
  };
  const auto first = SaveScreenshot(dir, t, write);
  // Same folder and same second as the first, so the name is taken and the new file gets -2
  // instead of replacing it.
  const auto second = SaveScreenshot(dir, t, write);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, dir + "/MORVANT-20270102-090507.png");
  EXPECT_EQ(*second, dir + "/MORVANT-20270102-090507-2.png");
  // This writer leaves a file behind and then reports failure. The save must return nothing and
  // take the partial file away.
  EXPECT_FALSE(SaveScreenshot(dir, t, [](const std::string& path) {
    std::ofstream(path) << "half";
    return false;
  }));
  // The folder started empty, so two entries are the two good screenshots; anything left of the
  // failed one would make it three.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

}  // namespace
