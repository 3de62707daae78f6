// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/layout/track_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "game/shell/state_dump.h"
#include "support/scratch_game.h"
#include "support/case_name.h"

namespace morvant {
namespace {

// 128 numbers of cursor picture: a 16 x 2 rectangle, then padding the picture never uses.
std::string CursorPreamble() {
  std::string text = "16, 2";
  for (int i = 2; i < 128; ++i) text += (i % 16 == 0 ? ",\r\n" : ", ") + std::to_string(i);
  return text + "\r\n";
}

// A small layout: one switch at segment 3 lined for route A (segment 4); signal 1 at stop
// on segment 4, signal 2 clear on segment 5; a whistle post for rightward moves on 2.
// Section 4 ends with the end of the file.
std::string SmallLayout() {
  return CursorPreamble() +
         "1, 30, 60, 3, 4, 6, 41, 41, 43, 0, 1, 1, 2, 0\r\n"
         "0\r\n"
         "1, 250, 40, 3, 4, 2\r\n"
         "2, 330, 40, 1, 5, 5\r\n"
         "0\r\n"
         "1, 2, 2, 120, 50\r\n"
         "0\r\n"
         "1, 10, 60, 0, 0, 2\r\n"
         "2, 12, 60, 0, 1, 3\r\n"
         "3, 14, 60, 0, 2, 4\r\n"
         "4, 16, 60, 0, 3, 5\r\n"
         "5, 18, 60, 0, 4, 0\r\n"
         "6, 16, 72, 2, -1, 0\r\n";
}

class TrackFile : public testkit::ScratchGame {
 protected:
  void Load(const std::string& text) {
    WriteFile("MORVANT.TBL", text);
    g.s.progressX = 100;
    LoadTrackSchematic(g);
  }
};

TEST_F(TrackFile, SmallLayoutFillsEveryTable) {
  const SharedState& s = g.s;
  g.s.segOccupant[5] = 7;
  g.s.segCoupling[5] = 1;
  g.s.segIndicator[5] = 8;  // a clear signal leaves what was there
  Load(SmallLayout());
  ASSERT_EQ(s.exitCode, 0);
  EXPECT_EQ(s.progressX, 140);  // four dots

  EXPECT_EQ(s.cursorImage[0], 16);
  EXPECT_EQ(s.cursorImage[1], 2);
  EXPECT_EQ(s.cursorImage[127], 127);

  EXPECT_EQ(s.switchCount, 1);
  EXPECT_EQ(s.swHitX[1], 30);
  EXPECT_EQ(s.swHitY[1], 60);
  EXPECT_EQ(s.swPoints[1], 3);
  EXPECT_EQ(s.swRouteA[1], 4);
  EXPECT_EQ(s.swRouteB[1], 6);
  EXPECT_EQ(s.swState[1], 41);
  EXPECT_EQ(s.swHomeState[1], 41);
  EXPECT_EQ(s.swStateA[1], 41);
  EXPECT_EQ(s.swStateB[1], 43);
  EXPECT_EQ(s.swSlopeA[1], 0);
  EXPECT_EQ(s.swSlopeB[1], 1);
  EXPECT_EQ(s.swSignal1[1], 1);
  EXPECT_EQ(s.swSignal2[1], 2);
  EXPECT_EQ(s.swSignal3[1], 0);

  EXPECT_EQ(s.signalCount, 2);
  EXPECT_EQ(s.sigX[2], 330);
  EXPECT_EQ(s.sigY[2], 40);
  EXPECT_EQ(s.sigAspect[1], 3);
  EXPECT_EQ(s.sigSegment[2], 5);
  EXPECT_EQ(s.sigCode[1], 2);

  EXPECT_EQ(s.postCount, 1);
  EXPECT_EQ(s.postSegment[1], 2);
  EXPECT_EQ(s.postKind[1], 2);
  EXPECT_EQ(s.postX[1], 120);
  EXPECT_EQ(s.postY[1], 50);

  EXPECT_EQ(s.segmentCount, 6);
  EXPECT_EQ(s.segX[6], 16);
  EXPECT_EQ(s.segY[6], 72);
  EXPECT_EQ(s.segSlope[6], 2);
  EXPECT_EQ(s.segLeft[6], -1);
  EXPECT_EQ(s.segRight[6], 0);
  EXPECT_EQ(s.segLeft[3], 2);
  EXPECT_EQ(s.segRight[3], 4);

  // Codes set by the signal at stop and the post survive the segment records.
  EXPECT_EQ(s.segIndicator[4], 2);
  EXPECT_EQ(s.segIndicator[2], 7);
  EXPECT_EQ(s.segIndicator[5], 8);
  EXPECT_EQ(s.segOccupant[5], 0);
  EXPECT_EQ(s.segCoupling[5], 0);
}

TEST_F(TrackFile, EquivalentFormsLoadTheSameTables) {
  Load(SmallLayout());
  ASSERT_EQ(g.s.exitCode, 0);
  const nlohmann::json first = g.s;

  // Loading again reproduces the tables.
  Load(SmallLayout());
  EXPECT_EQ(nlohmann::json(g.s), first);

  // A closing 0 after the segments, blanks instead of commas, one line per number.
  std::string other = SmallLayout() + "0\r\n";
  for (char& c : other) {
    if (c == ',') c = ' ';
  }
  Load(other);
  EXPECT_EQ(nlohmann::json(g.s), first);
  std::string lines = SmallLayout();
  for (size_t at; (at = lines.find(", ")) != std::string::npos;) lines.replace(at, 2, "\n");
  Load(lines);
  EXPECT_EQ(nlohmann::json(g.s), first);
}

TEST_F(TrackFile, EmptySectionsCountZero) {
  Load(CursorPreamble() + "0 0 0\r\n1, 10, 60, 0, 0, 0\r\n");
  ASSERT_EQ(g.s.exitCode, 0);
  EXPECT_EQ(g.s.switchCount, 0);
  EXPECT_EQ(g.s.signalCount, 0);
  EXPECT_EQ(g.s.postCount, 0);
  EXPECT_EQ(g.s.segmentCount, 1);

  // A file that ends after the cursor picture has no records at all.
  Load(CursorPreamble());
  EXPECT_EQ(g.s.exitCode, 0);
  EXPECT_EQ(g.s.segmentCount, 0);
}

// A section counts up to its last record's number, not how many records it holds: the
// numbers left out are tables entries that stay empty.
TEST_F(TrackFile, ASectionCountsToItsLastRecordsNumber) {
  Load(CursorPreamble() +
       "0\r\n"
       "3, 250, 40, 3, 5, 2\r\n"
       "0\r\n"
       "0\r\n"
       "1, 10, 60, 0, 0, 2\r\n"
       "2, 12, 60, 0, 1, 0\r\n"
       "5, 18, 60, 0, 0, 0\r\n");
  ASSERT_EQ(g.s.exitCode, 0);
  EXPECT_EQ(g.s.signalCount, 3);
  EXPECT_EQ(g.s.segmentCount, 5);
  EXPECT_EQ(g.s.sigSegment[3], 5);
  EXPECT_EQ(g.s.segX[3], 0);
}

// The shipped railway cut after any of its lines is refused with code 9, or loads as a
// layout without records (cut right after the cursor picture), or, when only what
// follows the last record was cut, loads the very tables of the whole file: no cut loads
// records that name segments it lacks (a game on such a layout could be saved but never
// restored).
TEST_F(TrackFile, TheShippedLayoutCutAfterAnyLineIsRefusedEmptyOrWhole) {
  std::ifstream in(std::string(MORVANT_DIST) + "/MORVANT.TBL", std::ios::binary);
  const std::string whole(std::istreambuf_iterator<char>(in), {});
  if (whole.empty()) GTEST_SKIP() << "the layout files are not built";
  Load(whole);
  ASSERT_EQ(g.s.exitCode, 0);
  const nlohmann::json tables = g.s;
  int loadedWhole = 0;
  for (size_t end = whole.find('\n'); end != std::string::npos; end = whole.find('\n', end + 1)) {
    g.s = SharedState{};
    Load(whole.substr(0, end + 1));
    const SharedState& s = g.s;
    if (s.exitCode != 0) {
      EXPECT_EQ(s.exitCode, 9) << "cut after byte " << end + 1;
      continue;
    }
    const bool empty = s.switchCount + s.signalCount + s.postCount + s.segmentCount == 0;
    const bool same = nlohmann::json(s) == tables;
    EXPECT_TRUE(empty || same) << "cut after byte " << end + 1 << " loads " << s.segmentCount
                               << " segments";
    loadedWhole += same;
  }
  EXPECT_GE(loadedWhole, 1) << "the whole file itself";
  // The cut that was seen to load 90 segments with links to 91 and 172.
  g.s = SharedState{};
  Load(whole.substr(0, 3834));
  EXPECT_EQ(g.s.exitCode, 9);
}

TEST_F(TrackFile, MissingFileIsCode9) {
  LoadTrackSchematic(g);
  EXPECT_EQ(g.s.exitCode, 9);
}

TEST_F(TrackFile, FileEndingInsideARecordIsCode9) {
  const std::string layout = SmallLayout();
  // Inside the cursor picture, a switch, a signal, a post and a segment record.
  for (const char* cut : {"16, 2", "1, 30, 60", "1, 250", "1, 2, 2", "6, 16, 72"}) {
    const size_t at = layout.find(cut);
    ASSERT_NE(at, std::string::npos) << cut;
    g.s.exitCode = 0;
    Load(layout.substr(0, at + std::string(cut).size()));
    EXPECT_EQ(g.s.exitCode, 9) << cut;
  }
}

TEST_F(TrackFile, FaultKeepsWhatWasReadAndDrawsNoMoreDots) {
  std::string text = SmallLayout();
  text.replace(text.find("6, 16, 72"), 9, "6, 16, 7x");
  Load(text);
  EXPECT_EQ(g.s.exitCode, 9);
  EXPECT_EQ(g.s.switchCount, 1);
  EXPECT_EQ(g.s.postCount, 1);
  EXPECT_EQ(g.s.progressX, 130);  // the dots of sections 1 to 3 only
}

struct Fault {
  const char* what;
  const char* find;     // text of the small layout to change
  const char* replace;  // what to put there
};
void PrintTo(const Fault& f, std::ostream* os) {
  *os << f.what;
}

class TrackFileFault : public TrackFile, public ::testing::WithParamInterface<Fault> {};

TEST_P(TrackFileFault, IsCode9) {
  const Fault& f = GetParam();
  std::string text = SmallLayout();
  const size_t at = text.find(f.find);
  ASSERT_NE(at, std::string::npos) << f.what;
  text.replace(at, std::string(f.find).size(), f.replace);
  Load(text);
  EXPECT_EQ(g.s.exitCode, 9) << f.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackFileFault,
    ::testing::Values(Fault{"number above 16 bits", "1, 250, 40", "1, 32768, 40"},
                      Fault{"number below 16 bits", "1, 250, 40", "1, -32769, 40"},
                      Fault{"text that is no number", "1, 250, 40", "1, 25O, 40"},
                      Fault{"empty place between commas", "1, 250, 40", "1, , 250, 40"},
                      Fault{"decimal point", "1, 250, 40", "1, 250.5, 40"},
                      Fault{"switch number above 30", "1, 30, 60, 3", "31, 30, 60, 3"},
                      Fault{"switch number below 0", "1, 30, 60, 3", "-1, 30, 60, 3"},
                      Fault{"signal number above 37", "2, 330, 40", "38, 330, 40"},
                      Fault{"post number above 10", "1, 2, 2, 120", "11, 2, 2, 120"},
                      Fault{"segment number above 625", "6, 16, 72", "626, 16, 72"},
                      Fault{"left link beyond the table", "6, 16, 72, 2, -1", "6, 16, 72, 2, 626"},
                      Fault{"left link past the file's last segment", "6, 16, 72, 2, -1",
                            "6, 16, 72, 2, 7"},
                      Fault{"right link past the file's last segment", "5, 18, 60, 0, 4, 0",
                            "5, 18, 60, 0, 4, 9"},
                      Fault{"switch points past the file's last segment", "1, 30, 60, 3",
                            "1, 30, 60, 7"},
                      Fault{"switch route past the file's last segment", "60, 3, 4, 6",
                            "60, 3, 4, 8"},
                      Fault{"switch signal past the file's last signal", "1, 1, 2, 0\r\n",
                            "1, 1, 3, 0\r\n"},
                      Fault{"signal on a segment past the file's last", "40, 3, 4, 2",
                            "40, 3, 7, 2"},
                      Fault{"post on a segment past the file's last", "1, 2, 2, 120",
                            "1, 9, 2, 120"},
                      Fault{"right link below -1", "5, 18, 60, 0, 4, 0", "5, 18, 60, 0, 4, -2"},
                      Fault{"slope 3", "6, 16, 72, 2", "6, 16, 72, 3"},
                      Fault{"switch points outside the table", "1, 30, 60, 3", "1, 30, 60, 0"},
                      Fault{"switch route beyond the table", "60, 3, 4, 6", "60, 3, 4, 700"},
                      Fault{"switch picture not a points picture", "6, 41, 41, 43",
                            "6, 41, 41, 49"},
                      Fault{"switch slope 3", "43, 0, 1, 1", "43, 3, 1, 1"},
                      Fault{"switch signal beyond the table", "1, 1, 2, 0\r\n", "1, 1, 38, 0\r\n"},
                      Fault{"signal aspect 4", "2, 330, 40, 1", "2, 330, 40, 4"},
                      Fault{"signal on segment 0", "40, 3, 4, 2", "40, 3, 0, 2"},
                      Fault{"signal beyond the table", "40, 3, 4, 2", "40, 3, 626, 2"},
                      Fault{"post beyond the table", "1, 2, 2, 120", "1, 700, 2, 120"},
                      Fault{"post kind whose code overflows", "1, 2, 2, 120", "1, 2, 32763, 120"}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

}  // namespace
}  // namespace morvant
