// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/runner.h"

#include <gtest/gtest.h>

#include <ctime>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "game/devices/font.h"
#include "game/game.h"
#include "game/shell/state_dump.h"
#include "platform/platform.h"

namespace platform::headless {
namespace {

namespace fs = std::filesystem;

// The real-time budget holds for an optimised build; the sanitizers check every byte the
// screen comparison reads, which costs them about thirty times as long.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kPollingBudgetSeconds = 30;
#else
// Processor seconds that TwelveMinutesOfPollingPassQuickly may spend on its 720 virtual seconds.
constexpr double kPollingBudgetSeconds = 5;
#endif

// Draws text in the game's 8 x 10 font straight into the planes, as the game does.
void DrawGameText(Platform& p, std::string_view text, int column, int row, int fg, int bg,
                  bool doubleHeight) {
  // The first byte of the font is the glyph height, and the glyphs follow from index 1, one byte a
  // row, starting with the space. With height 10, 'A' (65) starts at 1 + 33 * 10 = 331. The text
  // must hold no character below 32, or the index falls before the table.
  const int height = morvant::kFont[0];
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = &morvant::kFont[1 + (text[i] - 32) * height];
    for (int r = 0; r < height * (doubleHeight ? 2 : 1); ++r) {
      // Double height shows every font row twice: screen rows 0 and 1 take font row 0, rows 2 and
      // 3 take row 1.
      const uint8_t bits = glyph[doubleHeight ? r / 2 : r];
      for (int c = 0; c < 8; ++c) {
        // Columns count from 1 and are 8 pixels wide, so column 3 starts at x 16, while the row is
        // a plain pixel row. Bit 7 is the leftmost pixel. Clear bits are drawn too, in bg, so the
        // whole cell is overwritten.
        p.video.SetPixel(8 * (column - 1 + static_cast<int>(i)) + c, row + r,
                         (bits >> (7 - c)) & 1 ? fg : bg);
      }
    }
  }
}

// Each test runs a tiny program of its own in a scratch directory.
struct RunnerTest : ::testing::Test {
  // The process id keeps test processes that run side by side out of each other's directory, and
  // the removal clears what an aborted run with the same id left behind. The program gets the
  // subdirectory game; scripts and results lie one level above it, so a test can tell the two
  // places apart.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("morvant-runner-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "game");
    options.dir = (dir / "game").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // Returns the runner's own status, not the program's: the program's exit code shows up in out as
  // a line such as "= exit 7". Options set by a test stay in force for a second Run; the script
  // path and both output texts are renewed.
  int Run(const std::string& script, const Program& program) {
    options.scriptPath = (dir / "test.script").string();
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before the runner opens it.
    std::ofstream(options.scriptPath) << script;
    out.str("");
    err.str("");
    return RunHeadless(options, program, morvant::kFont, out, err);
  }

  fs::path dir;
  RunOptions options;
  std::ostringstream out, err;
};

// Reads keys until Esc, noting each key with the virtual time it came at.
struct KeyLog {
  // An empty key means nothing has arrived, and the loop polls again. Esc ends the program with 7
  // and is not logged. Keys and times grow together, so an index means the same key in both.
  int operator()(Platform& p) {
    for (;;) {
      const std::string k = p.Inkey();
      if (k.empty()) continue;
      if (k == "\x1b") return 7;
      keys.push_back(k);
      times.push_back(p.Now());
    }
  }
  std::vector<std::string> keys;
  std::vector<double> times;
};

TEST_F(RunnerTest, KeysComeOnePerIdlePointAndWaitsPassVirtualTime) {
  KeyLog log;
  // std::ref lets the program write into this log; a copy of the functor would leave it empty.
  ASSERT_EQ(Run("key a 3\nwait 2.5\ntype B!\nkey Right\nkey Esc\n", std::ref(log)), 0);
  EXPECT_EQ(out.str(), "= exit 7\n");
  // Right arrives as a zero byte and 'M' (77). The explicit length is needed because a plain C
  // string would end at the zero.
  EXPECT_EQ(log.keys, (std::vector<std::string>{"a", "a", "a", "B", "!", std::string("\0M", 2)}));
  EXPECT_NEAR(log.times[1] - log.times[0], kIdleWaitSeconds, 1e-9);  // the next idle point
  // Entry 2 is the last 'a' and entry 3 is 'B', so the wait lies between them. The upper bound
  // leaves room for a few idle points, not for a second wait.
  EXPECT_GE(log.times[3] - log.times[2], 2.5);
  EXPECT_LT(log.times[3] - log.times[2], 2.52);
}

TEST_F(RunnerTest, VirtualTimeStartsAtTheClockAndDate) {
  // One second before midnight, 86399, so that the script's two seconds carry the program into the
  // next day and the next year.
  options.clock = 23 * 3600 + 59 * 60 + 59;
  options.date = Date{2027, 12, 31};
  double firstTime = -1;
  Date firstDay, lastDay;
  ASSERT_EQ(Run("wait 2\necho done\n",
                [&](Platform& p) {
                  firstTime = p.TimeOfDay();
                  firstDay = p.Today();
                  for (;;) {
                    p.Inkey();
                    // Overwritten on each pass, so it ends up with the date at the last pass
                    // before the script ran out.
                    lastDay = p.Today();
                  }
                  // Not reached, but without it the lambda's return type would be deduced as void.
                  return 0;
                }),
            0);
  // A script that ends while the program still runs is reported as "= running" in place of an exit
  // line.
  EXPECT_EQ(out.str(), "= echo done\n= running\n");
  EXPECT_NEAR(firstTime, 86399, 0.01);
  EXPECT_EQ(firstDay, (Date{2027, 12, 31}));
  EXPECT_EQ(lastDay, (Date{2028, 1, 1}));
}

TEST_F(RunnerTest, ClickPressesUntilTheProgramHasReadTheButtonsOnce) {
  // Keys first, then the buttons, every pass: the press must not be lost to the key read.
  std::vector<std::tuple<int, int, int>> reads;
  ASSERT_EQ(Run("click 100 50\nkey Esc\n",
                [&](Platform& p) {
                  p.MouseReset();
                  for (;;) {
                    if (p.Inkey() == "\x1b") return 0;
                    int b, x, y;
                    p.MouseState(b, x, y);
                    // Recording starts with the first read that shows a button. The idle reads
                    // before it are dropped and those after it are kept, so the release is seen as
                    // well.
                    if (b != 0 || !reads.empty()) reads.emplace_back(b, x, y);
                  }
                }),
            0);
  ASSERT_GE(reads.size(), 2u);
  // The left button is 1. The next read already shows 0 at the same place, and the loop below
  // checks that the press does not come back.
  EXPECT_EQ(reads[0], std::make_tuple(1, 100, 50));
  EXPECT_EQ(reads[1], std::make_tuple(0, 100, 50));
  for (size_t i = 1; i < reads.size(); ++i) EXPECT_EQ(std::get<0>(reads[i]), 0);
}

TEST_F(RunnerTest, DownAndUpHoldTheButtons) {
  std::vector<int> seen;
  Run("down right\nmove 5 5\nup\n", [&](Platform& p) {
    p.MouseReset();
    for (;;) {
      int b, x, y;
      p.MouseState(b, x, y);
      // Notes changes only, so the many equal reads collapse to one entry and "move 5 5", which
      // leaves the buttons alone, adds none.
      if (seen.empty() || seen.back() != b) seen.push_back(b);
    }
    return 0;
  });
  EXPECT_EQ(seen, (std::vector<int>{2, 0}));  // the first read is the first idle point
  EXPECT_EQ(out.str(), "= running\n");
}

TEST_F(RunnerTest, TheLimitStopsAProgramThatNeverEnds) {
  options.limitSeconds = 3;
  double last = 0;
  EXPECT_EQ(Run("wait 100\n",
                [&](Platform& p) {
                  for (;;) {
                    p.Pause(10);
                    // Set only once a Pause has returned, so it keeps the last moment before the
                    // limit cut in. The checks below expect that between 2.9 and 3.0.
                    last = p.Now();
                  }
                  return 0;
                }),
            0);
  EXPECT_EQ(out.str(), "= running\n");
  // Reaching the limit is no failure of the run: the status stays 0 and the reason goes to err.
  EXPECT_NE(err.str().find("limit"), std::string::npos);
  EXPECT_LT(last, 3.0);
  EXPECT_GT(last, 2.9);
}

TEST_F(RunnerTest, ExitAndTextModeOutput) {
  EXPECT_EQ(Run("",
                [](Platform& p) -> int {
                  p.SetMode(kModeText);
                  p.console.Write(" 8 \r\n\xC4\xC4\r\n");
                  // Exit codes keep their low byte: 264 - 256 = 8. The lambda names its return
                  // type because it has no return statement to deduce one from.
                  p.Exit(264);
                }),
            0);
  // The carriage returns are gone and each byte 0xC4 has become the line-drawing character U+2500
  // in UTF-8.
  EXPECT_EQ(out.str(), " 8 \n\u2500\u2500\n= exit 8\n");
}

TEST_F(RunnerTest, ScriptErrorsAndBadDirectoriesGiveStatus2) {
  EXPECT_EQ(Run("echo ok\nkey Hyper\n", [](Platform&) { return 0; }), 2);
  EXPECT_NE(err.str().find("line 2"), std::string::npos);
  EXPECT_NE(err.str().find("Hyper"), std::string::npos);
  EXPECT_EQ(out.str(), "");
  options.dir = (dir / "missing").string();
  EXPECT_EQ(Run("", [](Platform&) { return 0; }), 2);
}

// A replay started where no game is says what it needs, listing nothing of the place.
TEST_F(RunnerTest, AReplayWithoutAGameDirectoryAsksForOne) {
  // The working directory belongs to the whole process. It is put back before the checks and
  // before TearDown deletes the directory the test moved into.
  const fs::path old = fs::current_path();
  // A file whose name would show up in the message if the runner listed the directory.
  std::ofstream(dir / "STRANGER.TXT") << "not the game's";
  fs::current_path(dir);
  options.dir.clear();
  options.replayPath = (dir / "some.replay").string();
  const int status = Run("", [](Platform&) { return 0; });
  fs::current_path(old);
  EXPECT_EQ(status, 2);
  EXPECT_NE(err.str().find("--dir DIR"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find("STRANGER"), std::string::npos) << err.str();
}

TEST_F(RunnerTest, ShotWritesTheScreenAsThePlayerSeesItBesideTheRunner) {
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  Run("shot screen.png\n", [](Platform& p) {
    p.SetMode(kModeGraphics);
    p.video.SetIdentityAttributes();
    // Fills the screen with one colour, so a single pixel of the picture is enough to check.
    p.graphics.FilledBox(0, 0, 639, 479, 4);
    const Rgb6 dim{0, 0, 20};
    // With paging on, page 1 takes colour 4 from DAC entry 16 + 4 = 20. Entry 4 itself is left
    // alone, so a picture that ignored the page would show another colour.
    p.SetDacBlock(16 + 4, &dim, 1);
    p.SetColourPaging(true);
    p.SelectColourPage(1);
    while (true) p.Inkey();
    return 0;
  });
  EXPECT_EQ(fs::current_path(), dir);  // the runner went back where it started
  // Put back before the first ASSERT, which leaves the test at once when it fails.
  fs::current_path(before);
  ASSERT_TRUE(fs::exists(dir / "screen.png"));  // not in the program's directory
  png_image image{};
  // libpng's simplified reader refuses an image whose version field is not set.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "screen.png").c_str()));
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  // The format must be chosen after the header is read and before PNG_IMAGE_SIZE, which depends on
  // it: 640 * 480 * 3 = 921600 bytes here.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  EXPECT_EQ(rgb[0], 0);
  EXPECT_EQ(rgb[1], 0);
  EXPECT_EQ(rgb[2], Expand6(20));  // page 1's entry for colour 4
}

TEST_F(RunnerTest, DumpAddsTheClockEventAndPaletteToTheProgramsState) {
  Run("dump " + (dir / "state.json").string() + "\n", [](Platform& p) {
    // The reporter supplies the first two keys checked below; clockEvent and palettePage are added
    // by the runner from the platform's own state.
    p.SetStateReporter([] { return std::string(R"({"clockHour":6,"segX":[0,5]})"); });
    p.RegisterClockEvent([] {});
    p.EnableClockEvent();
    // Suspending follows registering and enabling, so the dump has to tell a suspended event from
    // one that is running.
    p.SuspendClockEvent();
    p.SelectColourPage(15);
    while (true) p.Inkey();
    return 0;
  });
  std::ifstream file(dir / "state.json");
  const auto state = nlohmann::json::parse(file);
  EXPECT_EQ(state["clockHour"], 6);
  EXPECT_EQ(state["segX"][1], 5);
  EXPECT_EQ(state["clockEvent"], "suspended");
  EXPECT_EQ(state["palettePage"], 15);
}

// The game's state holds bytes that are no UTF-8: an extended key is a 0 and its scan
// code. The dump keeps every byte as the code point of its number, and a reporter that
// fails costs an error line, not the run.
TEST_F(RunnerTest, DumpKeepsEveryByteAndAFailingReportIsAnErrorLine) {
  const fs::path state = dir / "state.json";
  const int status = Run("key Alt+Right\ndump " + state.string() + "\ndump " +
                             (dir / "failed.json").string() + "\necho still running\n",
                         [](Platform& p) {
                           morvant::Game g(p);
                           g.s.crewId = "\xE9T\xFF";
                           // Captures the game by reference, which holds because g lives in the
                           // program's frame and the loop below does not leave it.
                           p.SetStateReporter([&g] { return morvant::DumpState(g).dump(); });
                           for (;;) {
                             if (const std::string k = p.Inkey(); !k.empty()) {
                               g.ops.cmdKey = k;
                               // The report after the next fails, as any might.
                               p.SetStateReporter([&g, first = true]() mutable -> std::string {
                                 if (!first) throw std::runtime_error("no state");
                                 first = false;
                                 return morvant::DumpState(g).dump();
                               });
                             }
                           }
                           return 0;
                         });
  EXPECT_EQ(status, 0);
  std::ifstream file(state);
  const auto j = nlohmann::json::parse(file);
  // Turns UTF-8 back into numbers. It knows sequences of one and two bytes, which is enough for
  // values up to 0xFF; longer ones would be misread.
  const auto codePoints = [](const std::string& utf8) {
    std::vector<int> points;
    for (size_t i = 0; i < utf8.size(); ++i) {
      const auto b = static_cast<unsigned char>(utf8[i]);
      if (b < 0x80) {
        points.push_back(b);
      } else {
        // 0xE9 is stored as C3 A9: (3 << 6) | 0x29 = 192 + 41 = 233. The ++i uses up the second
        // byte, so the loop does not take it for a character of its own.
        points.push_back(((b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
      }
    }
    return points;
  };
  EXPECT_EQ(codePoints(j["cmdKey"]), (std::vector<int>{0, 0x9D}));
  EXPECT_EQ(codePoints(j["crewId"]), (std::vector<int>{0xE9, 'T', 0xFF}));
  EXPECT_NE(err.str().find("line 3: the program's state cannot be reported: no state"),
            std::string::npos)
      << err.str();
  EXPECT_NE(out.str().find("= echo still running"), std::string::npos) << out.str();
  // A report that fails leaves no file behind, not even an empty one.
  EXPECT_FALSE(fs::exists(dir / "failed.json"));
}

TEST_F(RunnerTest, ReadDecodesTheGameFontInBothHeights) {
  // The arguments are the text column, the pixel row and the number of characters, matching the
  // calls that draw the text.
  Run("read 3 100 6\nread 3 200 5 double\nread 3 300 3\nread 1 0 2\nread 1 400 11\n",
      [](Platform& p) {
        p.SetMode(kModeGraphics);
        DrawGameText(p, "AB 12#", 3, 100, 7, 1, false);
        DrawGameText(p, "HELLO", 3, 200, 14, 1, true);
        DrawGameText(p, "X?Y", 3, 300, 15, 0, false);
        // Column 3 starts at x 16, so x 25 lies in the cell of column 4, one row below its top.
        p.video.SetPixel(8 * 3 + 1, 301, 9);                  // a third colour in the second cell
        DrawGameText(p, "AB", 1, 0, 1, 7, false);             // drawn inverse: still legible
        DrawGameText(p, "06:00 TO 10", 1, 400, 7, 1, false);  // 0 and O share a glyph
        while (true) p.Inkey();
        return 0;
      });
  // The glyph shared by 0 and O must come back as a digit in the times and as a letter in TO.
  EXPECT_EQ(out.str(),
            "= read AB 12#\n= read HELLO\n= read X?Y\n= read AB\n"
            "= read 06:00 TO 10\n= running\n");
}

TEST_F(RunnerTest, ReadOfDoubleTextAsNormalHeightDoesNotMatch) {
  Run("read 1 10 1\n", [](Platform& p) {
    p.SetMode(kModeGraphics);
    DrawGameText(p, "E", 1, 10, 7, 1, true);
    while (true) p.Inkey();
    return 0;
  });
  // A read at normal height covers the upper half of the stretched glyph, which matches no
  // character and gives "?".
  EXPECT_EQ(out.str(), "= read ?\n= running\n");
}

TEST_F(RunnerTest, TwelveMinutesOfPollingPassQuickly) {
  int ticks = 0;
  // Processor time, not wall time: a busy machine (ctest -j) must not fail the test.
  const std::clock_t start = std::clock();
  Run("wait 720\nkey Esc\n", [&](Platform& p) {
    p.SetMode(kModeGraphics);
    // The event counts virtual seconds while the program does nothing but poll. Exactly 720 ticks
    // are expected, so a second skipped or counted twice would show.
    p.RegisterClockEvent([&] { ++ticks; });
    p.EnableClockEvent();
    while (p.Inkey() != "\x1b") {
    }
    return 0;
  });
  const double real = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  EXPECT_EQ(out.str(), "= exit 0\n");
  EXPECT_EQ(ticks, 720);
  EXPECT_LT(real, kPollingBudgetSeconds);
  std::printf("720 s of virtual time polling the keyboard took %.3f s of processor time\n", real);
}

TEST(ParseCommandLine, OptionsAndErrors) {
  std::string error;
  const auto o =
      ParseCommandLine({"--program", "install", "--dir", "/x", "--script", "s", "--clock",
                        "17:59:30", "--date", "2028-02-29", "--no-mouse", "--limit", "60.5"},
                       error);
  // An ASSERT, because the lines below dereference the result.
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->program, "install");
  EXPECT_EQ(o->dir, "/x");
  EXPECT_EQ(o->scriptPath, "s");
  EXPECT_DOUBLE_EQ(o->clock, 17 * 3600 + 59 * 60 + 30);
  // 29 February is accepted in 2028, a leap year; the list of bad options below has the same day
  // in 2027.
  EXPECT_EQ(o->date, (Date{2028, 2, 29}));
  EXPECT_FALSE(o->mouse);
  EXPECT_DOUBLE_EQ(o->limitSeconds, 60.5);
  // No options at all is valid: the clock starts at 8:00 and the limit is one day, 86400 s.
  const auto defaults = ParseCommandLine({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->program, "game");
  EXPECT_DOUBLE_EQ(defaults->clock, 8 * 3600);
  EXPECT_EQ(defaults->date, (Date{2027, 3, 15}));
  EXPECT_DOUBLE_EQ(defaults->limitSeconds, 86400);
  // Each entry breaks one rule: an unknown program, hour 24, a time without seconds, a day that
  // does not exist, a limit of zero, an option without its value, an unknown option and a word
  // that is no option.
  for (std::vector<std::string> bad : {std::vector<std::string>{"--program", "editor"},
                                       {"--clock", "24:00:00"},
                                       {"--clock", "8:00"},
                                       {"--date", "2027-02-29"},
                                       {"--limit", "0"},
                                       {"--limit"},
                                       {"--verbose", "1"},
                                       {"stray"}}) {
    // Cleared for each case, or a message left by the one before would satisfy the check on error.
    error.clear();
    EXPECT_FALSE(ParseCommandLine(bad, error)) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace platform::headless
