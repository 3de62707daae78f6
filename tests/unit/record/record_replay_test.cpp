// SPDX-License-Identifier: GPL-3.0-or-later
// Recording a run and replaying it: through the runner, as a player's recording would be
// played, with a small program of our own in a scratch directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/devices/font.h"
#include "platform/headless/runner.h"
#include "platform/platform.h"
#include "platform/record/recording.h"

namespace platform::record {
namespace {

namespace fs = std::filesystem;
using headless::Program;
using headless::RunOptions;

// Counts keys until q; every key moves a dot across the screen, waits, and reads the
// clock, so the state, the screen and the time all depend on when each key came.
// `extraTimeRead` makes it read the time once more at each idle point after its second
// key: a request the recording does not have.
Program Counter(bool extraTimeRead = false, std::string statePrefix = "") {
  // Captures by copy, since the program runs after Counter has returned. The count and clock are
  // locals of the run, so a recording and its replay both start from zero.
  return [=](Platform& p) {
    p.SetMode(kModeGraphics);
    int keys = 0;
    double clock = 0;
    // Keys and clock are captured by reference, so a report gives their values at the moment it is
    // asked for. A prefix of "1" turns a count of 3 into 13 without changing any request the
    // program makes.
    p.SetStateReporter([&, statePrefix] {
      return "{\"keys\":" + statePrefix + std::to_string(keys) +
             ",\"clock\":" + std::to_string(clock) + "}";
    });
    for (;;) {
      const std::string k = p.Inkey();
      // The q is not counted, so the exit code is the number of keys that came before it.
      if (k == "q") return keys;
      if (k.empty()) {
        // The result is dropped: making the request is what parts this run from the recording.
        if (extraTimeRead && keys == 2) p.Now();
        continue;
      }
      ++keys;
      p.video.SetPixel(10 * keys, 100, 14);
      // The wait grows with the count, 3, then 6, then 9, so a key lost or added shifts every
      // later time.
      p.Pause(keys * 3);
      clock = p.TimeOfDay();
    }
  };
}

// A scratch directory with a game folder and, beside it, the recording. Record writes that file
// and Replay reads it, so a test records first; some then edit the text or the game data before
// replaying. Run's result is the runner's own: these tests expect 0 for a run that went well, 1
// for a replay that diverged and 2 for a recording refused.
struct RecordReplay : ::testing::Test {
  void SetUp() override {
    // The process number keeps test processes running side by side out of each other's files.
    dir = fs::temp_directory_path() / ("morvant-record-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "game");
    // The recording names this file with its checksum, so changing it later makes a replay refuse.
    std::ofstream(dir / "game" / "MORVANT.DAT") << "data";
    options.dir = (dir / "game").string();
    recording = (dir / "run.rec").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // Takes the options by value, so the script path set here does not reach the next run. An empty
  // script writes no file and leaves the path as it was given.
  int Run(RunOptions o, const std::string& script, const Program& program) {
    if (!script.empty()) {
      o.scriptPath = (dir / "test.script").string();
      std::ofstream(o.scriptPath) << script;
    }
    // Both streams are emptied first, so a check after a run sees that run's output alone.
    out.str("");
    err.str("");
    return headless::RunHeadless(o, program, morvant::kFont, out, err);
  }
  int Record(const std::string& script, const Program& program) {
    RunOptions o = options;
    o.recordPath = recording;
    return Run(o, script, program);
  }
  int Replay(const Program& program, const std::string& script = "") {
    RunOptions o = options;
    o.replayPath = recording;
    return Run(o, script, program);
  }
  std::string RecordingText() const {
    std::ifstream in(recording);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir;
  std::string recording;
  RunOptions options;
  std::ostringstream out, err;
};

// B and C come with no wait between them, which the diverging replay below depends on.
constexpr const char* kThreeKeys = "key A\nwait 0.3\nkey B\nkey C\nwait 1\ntype q\n";

TEST_F(RecordReplay, AReplayEndsInTheRecordedStateAndExit) {
  ASSERT_EQ(Record(kThreeKeys, Counter()), 0) << err.str();
  EXPECT_EQ(out.str(), "= exit 3\n");
  const std::string text = RecordingText();
  // A search from the end limited to position 0 matches only at the very start, so this checks the
  // opening lines.
  EXPECT_EQ(text.rfind("MORVANT-RECORDING 3\nprogram MORVANT.OVL\n", 0), 0u) << text;
  // 65 is the letter A. The leading space skips the position, which the test does not fix.
  EXPECT_NE(text.find(" k 65 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nend "), std::string::npos) << text;

  ASSERT_EQ(Replay(Counter()), 0) << err.str() << out.str();
  EXPECT_NE(out.str().find("= replay ends as recorded at idle point"), std::string::npos);
  EXPECT_NE(out.str().find("= exit 3\n"), std::string::npos) << out.str();
}

TEST_F(RecordReplay, ThePartingIsFoundWithBothRequests) {
  ASSERT_EQ(Record(kThreeKeys, Counter()), 0);
  // Another request than the recorded one at the same place.
  EXPECT_EQ(Replay(Counter(true)), 1);
  EXPECT_NE(out.str().find("= diverged at idle point "), std::string::npos) << out.str();
  // 67 is C, which follows B at once, so the extra clock read after the second key meets the
  // recorded read that gave C.
  EXPECT_NE(out.str().find("the program reads the clock where the recording has an input "
                           "read giving the key 67 0"),
            std::string::npos)
      << out.str();
  // The same requests with another state: found by the checks.
  EXPECT_EQ(Replay(Counter(false, "1")), 1);
  EXPECT_NE(out.str().find("the state differs from the recording's"), std::string::npos)
      << out.str();
}

TEST_F(RecordReplay, AScriptTakesOverAtTheLastIdlePointOrAtTheOneAsked) {
  ASSERT_EQ(Record(kThreeKeys, Counter()), 0);
  // At the end the recorded q is the script's to give, or not.
  ASSERT_EQ(Replay(Counter(), "key D\nkey q\n"), 0);
  EXPECT_NE(out.str().find("= exit 4\n"), std::string::npos) << out.str();
  ASSERT_EQ(Replay(Counter(), "echo here\n"), 0);
  EXPECT_NE(out.str().find("= echo here\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("= running\n"), std::string::npos) << out.str();
  // Taken over where B was about to come, only A was given.
  std::ifstream in(recording);
  const Recording rec = ParseRecording(in);
  RunOptions o = options;
  o.replayPath = recording;
  for (const Entry& e : rec.entries) {
    // The replay hands over at a whole idle point, so only that half of the entry's position is
    // used.
    if (e.kind == Entry::Kind::Key && e.a == 'B') o.at = e.at.idle;
  }
  // Without a B entry the option would stay unset and the replay would run to its end, testing
  // something else.
  ASSERT_TRUE(o.at);
  ASSERT_EQ(Run(o, "type q\n", Counter()), 0);
  EXPECT_NE(out.str().find("= exit 1\n"), std::string::npos) << out.str();
}

TEST_F(RecordReplay, ARecordingCutShortReplaysToWhereItStops) {
  ASSERT_EQ(Record(kThreeKeys, Counter()), 0);
  std::string text = RecordingText();
  // As if the program died after its second key: the third key's line half written.
  const size_t third = text.find(" k 67 0\n");
  ASSERT_NE(third, std::string::npos);
  // Keeps the space, the k and the space after it, but neither number nor line end. The half line
  // has to be dropped, not refused.
  text.resize(third + 3);
  std::ofstream(recording) << text;
  ASSERT_EQ(Replay(Counter(), "echo taken over\ntype q\n"), 0) << err.str();
  // A and B come from the recording and q from the script, hence 2.
  EXPECT_NE(out.str().find("= echo taken over\n= exit 2\n"), std::string::npos) << out.str();
}

TEST_F(RecordReplay, ARunTheRunnerStoppedReplaysToItsStopAndNoFurther) {
  // The script runs out without a q, so the program is still waiting when the runner stops it. The
  // replay must stop there too, and report no divergence for want of a further answer.
  ASSERT_EQ(Record("key A\nwait 0.2\n", Counter()), 0);
  EXPECT_EQ(out.str(), "= running\n");
  ASSERT_EQ(Replay(Counter()), 0);
  EXPECT_NE(out.str().find("= replay ends as recorded at idle point"), std::string::npos);
  EXPECT_NE(out.str().find("= running\n"), std::string::npos) << out.str();
}

TEST_F(RecordReplay, ARecordingOfAnotherProgramOrOtherDataIsRefused) {
  ASSERT_EQ(Record(kThreeKeys, Counter()), 0);
  RunOptions o = options;
  o.replayPath = recording;
  o.program = "launcher";
  EXPECT_EQ(Run(o, "", Counter()), 2);
  EXPECT_NE(err.str().find("is a recording of MORVANT.OVL, not of MORVANT"), std::string::npos)
      << err.str();

  // The name stays and the contents change, so the checksum alone gives it away.
  std::ofstream(dir / "game" / "MORVANT.DAT") << "other data";
  EXPECT_EQ(Replay(Counter()), 2);
  EXPECT_NE(err.str().find("other data files: MORVANT.DAT (different)"), std::string::npos)
      << err.str();

  std::string text = RecordingText();
  // The game data still differs here, yet the complaint about the format must come out: a file of
  // an unknown format is not judged by its contents.
  text.replace(text.find("RECORDING 3"), 11, "RECORDING 9");
  std::ofstream(recording) << text;
  EXPECT_EQ(Replay(Counter()), 2);
  EXPECT_NE(err.str().find("a recording of format 9; this build reads formats 2 to 3"), std::string::npos)
      << err.str();
}

TEST_F(RecordReplay, OnlyARegularFileIsReadAsARecording) {
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A pipe with no writer would hold an open for reading for ever.
  for (const fs::path& path : {dir / "game", fifo, fs::path("/dev/zero")}) {
    RunOptions o = options;
    o.replayPath = path.string();
    EXPECT_EQ(Run(o, "", Counter()), 2) << path;
    EXPECT_NE(err.str().find(path.string() + " is not a recording: not a regular file"),
              std::string::npos)
        << err.str();
  }
}

TEST_F(RecordReplay, TheRunnersLimitEndsAReplayWhoseNextAnswerIsFarAhead) {
  ASSERT_EQ(Record(kThreeKeys, Counter()), 0);
  std::string text = RecordingText();
  // B ten million idle points on: a run of half a day of waiting, within any bound of
  // what a run reaches, so it plays until the limit stops it.
  const size_t b = text.find(" k 66 0\n");
  ASSERT_NE(b, std::string::npos);
  const size_t line = text.rfind('\n', b) + 1;
  // The number before the dot counts idle points from the entry before, so changing B's moves C
  // and q along with it. The call number after the dot stays.
  text.replace(line, text.find('.', line) - line, "10000000");
  // The end line holds a total, not a step. Left in, it would lie before the last entry and be
  // refused as out of range.
  text.erase(text.find("\nend ") + 1);
  std::ofstream(recording) << text;
  RunOptions o = options;
  o.replayPath = recording;
  o.limitSeconds = 5;
  // Stopping at the limit is no failure: the result is 0 and the program is reported as running.
  ASSERT_EQ(Run(o, "", Counter()), 0) << out.str();
  EXPECT_EQ(out.str(), "= running\n");
  EXPECT_NE(err.str().find("stopped at the limit of 5 s"), std::string::npos) << err.str();
}

TEST(RecordingText, EveryKindOfEntryReadsBackAsWritten) {
  Header h;
  h.program = "MORVANT";
  h.build = "abc";
  // Compared for exact equality below, so the heading has to write enough digits to give back the
  // same double.
  h.startTimeOfDay = 27629.123456789;
  h.startDate = Date{2027, 4, 1};
  h.pointer = false;
  h.files = {{"MORVANT.DAT", 0x1234abcd}};
  std::vector<Entry> entries;
  auto add = [&](uint64_t idle, uint64_t call, Entry::Kind kind, int64_t a, int64_t b,
                 std::string text = "") {
    Entry e;
    e.at = {idle, call};
    e.kind = kind;
    e.a = a;
    e.b = b;
    e.text = std::move(text);
    // True for the one Key entry here, so a flag lost on the way would be noticed.
    if (kind == Entry::Kind::Key) e.flag = b == 72;
    // Other kinds keep the default screen and state, and must read back with them.
    if (kind == Entry::Kind::Check) e.screen = 0xdeadbeef, e.state = 7;
    entries.push_back(e);
  };
  using K = Entry::Kind;
  add(0, 1, K::Screen, 1, 0);
  add(0, 5, K::ChildStart, 0, 0, "MORVANT.OVL");
  // Shares its position with the time jump after it: equal positions are allowed, and only going
  // back is refused.
  add(3, 0, K::Check, 0, 0);
  add(3, 0, K::TimeJump, 0, 1500000);
  add(3, 2, K::Key, 0, 72);
  add(3, 4, K::Move, 639, 0);
  add(9, 1, K::Buttons, 5, 0);
  add(9, 7, K::SoundWait, 1, 12);
  add(12, 2, K::Quit, 0, 0);
  add(12, 9, K::ChildEnd, 1, 13, "MORVANT.OVL");
  std::string text = HeaderText(h);
  // Each line is written relative to the entry before it, so this must follow the loop. The entry
  // at 9.1 after one at 3.4 is six idle points on.
  Position previous;
  for (const Entry& e : entries) {
    text += EntryLine(e, previous);
    previous = e.at;
  }
  // Ends at idle point 12, the same as the last entry, which is the earliest end that can be read.
  text += EndingLine(Ending{12, 1, 2});
  std::istringstream in(text);
  const Recording rec = ParseRecording(in);
  EXPECT_EQ(rec.header.program, "MORVANT");
  EXPECT_EQ(rec.header.build, "abc");
  EXPECT_EQ(rec.header.startTimeOfDay, h.startTimeOfDay);
  EXPECT_EQ(rec.header.startDate, h.startDate);
  EXPECT_FALSE(rec.header.pointer);
  EXPECT_EQ(rec.header.files, h.files);
  // Stops the test on a mismatch, as the loop indexes both lists by the same number.
  ASSERT_EQ(rec.entries.size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    const Entry &x = rec.entries[i], &y = entries[i];
    EXPECT_EQ(x.at, y.at);
    EXPECT_EQ(x.kind, y.kind);
    EXPECT_EQ(x.a, y.a);
    EXPECT_EQ(x.b, y.b);
    EXPECT_EQ(x.flag, y.flag);
    EXPECT_EQ(x.text, y.text);
    EXPECT_EQ(x.screen, y.screen);
    EXPECT_EQ(x.state, y.state);
  }
  ASSERT_TRUE(rec.ending);
  EXPECT_EQ(rec.ending->idlePoints, 12u);
}

TEST(RecordingText, LinesNotUnderstoodAreNamed) {
  const std::string head = "MORVANT-RECORDING 2\nprogram X\nbuild b\nstart 0 2027-01-01\n";
  // A position of 0.2 after 1.5 means the same idle point but an earlier call, hence going back.
  // 1000000000000.0 is accepted by itself, and the step of one after it is what passes the bound.
  // 2027 is no leap year, so it has no 29 February.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "empty file"},
      {"hello\n", "line 1: not a recording"},
      {head + "0.1 z 1\n", "line 5: unknown entry z"},
      {head + "0.1 k 300 0\n", "line 5: not a number: 300"},
      {head + "1.5 b 1\n0.2 b 0\n", "line 6: position goes back: 0.2"},
      {head + "end 3 0 0\n0.1 q\n", "line 6: text after the end"},
      {"MORVANT-RECORDING 2\nprogram X\n", "the heading is incomplete"},
      // Words past those of a line's kind are refused, not skipped.
      {head + "0.1 k 97 0 " + std::string(500, 'x') + "\n",
       "line 5: longer than any line of a recording"},
      {head + "0.1 k 97 0 x\n", "line 5: more words than a line of its kind holds: x"},
      {head + "0.1 q q\n", "line 5: more words than a line of its kind holds: q"},
      {head + "0.1 o 1 2 3 4 5\n", "line 5: more words than any line of a recording holds"},
      // Positions, times and dates no run reaches.
      {head + "18446744073709551615.0 q\n",
       "line 5: a position beyond any run: 18446744073709551615.0"},
      {head + "1000000000000.0 q\n1.0 q\n", "line 6: a position beyond any run: 1.0"},
      {head + "end 18446744073709551615 0 0\n", "line 5: out of range: 18446744073709551615"},
      {head + "4.0 q\nend 3 0 0\n", "line 6: out of range: 3"},
      {head + "0.0 j 31708800000001\n", "line 5: out of range: 31708800000001"},
      {head + "0.0 j -5\n", "line 5: out of range: -5"},
      {head + "0.1 w 1 3600000001\n", "line 5: out of range: 3600000001"},
      {head + "0.1 o 2\n", "line 5: out of range: 2"},
      {"MORVANT-RECORDING 2\nprogram X\nstart 1e300 2027-01-01\n",
       "line 3: not a time of day: 1e300"},
      {"MORVANT-RECORDING 2\nprogram X\nstart nan 2027-01-01\n", "line 3: not a number: nan"},
      {"MORVANT-RECORDING 2\nprogram X\nstart -1 2027-01-01\n", "line 3: not a time of day: -1"},
      {"MORVANT-RECORDING 2\nprogram X\nstart 0 2100-01-01\n", "line 3: bad date 2100-01-01"},
      {"MORVANT-RECORDING 2\nprogram X\nstart 0 2027-02-29\n", "line 3: bad date 2027-02-29"},
      {"MORVANT-RECORDING 2\nprogram X\nstart 0 2027-1-1x\n", "line 3: bad date 2027-1-1x"},
      // What a terminal would act on is shown escaped.
      {head + "0.1 \x1b[2J\n", "line 5: unknown entry \\x1B[2J"},
  };
  for (const auto& [text, message] : cases) {
    std::istringstream in(text);
    try {
      ParseRecording(in);
      // Without this a text read with no complaint would pass the test unnoticed.
      ADD_FAILURE() << "read: " << text;
    } catch (const RecordingError& e) {
      // The whole message is compared, line number included, so a text refused for another reason
      // or at another line fails too.
      EXPECT_EQ(e.message, message) << text;
    }
  }
}

}  // namespace
}  // namespace platform::record
