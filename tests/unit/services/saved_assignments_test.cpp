// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/services/saved_assignments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/devices/pointer.h"
#include "platform/keyboard.h"
#include "support/grid_text.h"
#include "support/scratch_game.h"
#include "support/screen_text.h"

namespace morvant {
namespace {

namespace key = platform::key;
using platform::ClockEvent;
using testing::ReadGrid;
using testing::ReadText;

// Thrown by the host when a routine still waits once the test's input is used up.
struct StillWaiting {};

// Only blanks are stripped. Text of nothing but blanks returns early, because substr from npos
// would throw.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Binary mode keeps the CR LF pairs as they stand on disk, which the byte comparisons need. A file
// that cannot be opened gives an empty string.
std::string FileText(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A layout of twelve segments, two switches and three signals, with the constants the
// settings would give.
void SmallLayout(SharedState& s) {
  // The saved file holds no counts, so a reader has to know from the layout how many segment,
  // switch and signal items to expect. Save and restore must therefore run with the same counts.
  s.segmentCount = 12;
  s.switchCount = 2;
  s.signalCount = 3;
  s.misRecordCount = 200;
  s.scrollMax = 400;
  s.pageMax = 18;
}

// An assignment part worked: every saved item away from its set-up value, links cut,
// switches and signals out of their home positions.
void PlayedState(SharedState& s) {
  // The counts come first because the segment loop below runs to segmentCount.
  SmallLayout(s);
  s.carCount = 3;
  s.carsRemaining = 2;
  s.whistleDue = 0;
  s.signalRequestPending = -1;
  s.creditPoints = 300;
  s.penaltyPoints = -25;
  s.lastDirection = 2;
  s.assignmentNo = "042";
  s.scrollCol = 146;
  s.pageShift = 26;
  s.picturePage = 6;
  s.pictureBase = 6;
  s.clockMinute = 47;
  s.clockHour = 9;
  s.clockOn = -1;
  s.yardSlotNext = 3;
  // Vehicles 1 to 3 are the cars on the list: records 17, 27 and 37, list heights 37, 49 and 61,
  // and list places filled in reverse as 3, 2, 1. Vehicles from 9 up also stand on a segment
  // though they are on no list line. An odd vehicle has destination 999, an even one 12 - k, so
  // vehicle 2 goes to 10.
  for (int k = 1; k <= kMaxVehicles; ++k) {
    s.listRecord[k] = static_cast<int16_t>(k <= 3 ? 10 * k + 7 : 0);
    s.vehStart[k] = static_cast<int16_t>(k);
    s.vehDest[k] = static_cast<int16_t>(k % 2 ? 999 : 12 - k);
    s.vehListY[k] = static_cast<int16_t>(k <= 3 ? 25 + 12 * k : 0);
    s.listVehicle[k] = static_cast<int16_t>(k <= 3 ? 4 - k : 0);
    s.vehDone[k] = static_cast<int16_t>(k == 2);
    s.vehSegment[k] = static_cast<int16_t>(k <= 3 || k >= 9 ? k + 1 : 0);
    s.vehKind[k] = k <= 3 ? std::string(1, "PSX"[k - 1]) : "N";
  }
  // Occupants mirror vehSegment: vehicle k stands on segment k + 1, so segments 2 to 4 hold
  // vehicles 1 to 3, and segments 10 and 11 hold 9 and 10. Change the two loops together. The
  // right links run on to n + 1, except that segment 7 has -1 and segment 12 wraps to 0, as 13 %
  // 13.
  for (int n = 1; n <= s.segmentCount; ++n) {
    s.segSlope[n] = static_cast<int16_t>(n % 3);
    s.segRight[n] = static_cast<int16_t>(n == 7 ? -1 : (n + 1) % 13);
    s.segLeft[n] = static_cast<int16_t>(n - 1);
    s.segIndicator[n] = static_cast<int16_t>(n == 4 ? 7 : n == 8 ? 10 : 0);
    s.segOccupant[n] = static_cast<int16_t>(n >= 2 && n <= 4     ? n - 1
                                            : n == 10 || n == 11 ? n - 1
                                                                 : 0);
    s.segCoupling[n] = static_cast<int16_t>(n == 3);
  }
  s.swState[1] = 43;
  s.swState[2] = 46;
  s.sigAspect[1] = 1;
  s.sigAspect[2] = 3;
  s.sigAspect[3] = 2;
}

// Every item a saved assignment keeps, listed here on its own so that an item the file
// leaves out shows up as a difference.
std::string SavedItems(const SharedState& s) {
  // Two states are compared by comparing these texts, so a failed check prints the item that
  // differs by name.
  std::ostringstream o;
  // The int parameter makes each 16-bit item print as a number.
  auto item = [&o](const char* name, int v) { o << name << " " << v << "\n"; };
  item("carCount", s.carCount);
  item("carsRemaining", s.carsRemaining);
  item("clearMainPending", s.clearMainPending);
  item("whistleDue", s.whistleDue);
  item("signalRequestPending", s.signalRequestPending);
  item("creditPoints", s.creditPoints);
  item("penaltyPoints", s.penaltyPoints);
  item("lastDirection", s.lastDirection);
  o << "assignmentNo " << s.assignmentNo << "\n";
  item("scrollCol", s.scrollCol);
  item("pageShift", s.pageShift);
  item("picturePage", s.picturePage);
  item("pictureBase", s.pictureBase);
  item("clockMinute", s.clockMinute);
  item("clockHour", s.clockHour);
  item("assignmentOver", s.assignmentOver);
  item("clockOn", s.clockOn);
  item("yardSlotNext", s.yardSlotNext);
  for (int k = 1; k <= kMaxVehicles; ++k) {
    o << "vehicle " << k << ": " << s.listRecord[k] << " " << s.vehStart[k] << " " << s.vehDest[k]
      << " " << s.vehListY[k] << " " << s.listVehicle[k] << " " << s.vehDone[k] << " "
      << s.vehSegment[k] << " '" << s.vehKind[k] << "'\n";
  }
  // Segments, switches and signals run to the array limits and not to the layout's counts, so a
  // restore that wrote past the layout would show here as well.
  for (int n = 1; n <= kMaxSegments; ++n) {
    o << "segment " << n << ": " << s.segSlope[n] << " " << s.segRight[n] << " " << s.segLeft[n]
      << " " << s.segIndicator[n] << " " << s.segOccupant[n] << " " << s.segCoupling[n] << "\n";
  }
  for (int j = 1; j <= kMaxSwitches; ++j) item("swState", s.swState[j]);
  for (int i = 1; i <= kMaxSignals; ++i) item("sigAspect", s.sigAspect[i]);
  return o.str();
}

// Each test stages its keys with AnswerAtWait or AtIdle first and then calls Run, since Run adds
// its guard behind whatever is already staged. Results are read from the shared state, the screen
// and the files in the scratch directory.
class SavedAssignments : public testkit::ScratchGame {
 protected:
  const platform::Video& video() { return test.platform.video; }
  std::string MessageLine() { return Trim(ReadText(video(), 1, 455, 78, true)); }
  ClockEvent::State Clock() { return g.p.clockEvent.state(); }

  // A routine that still waits once the staged input is used up fails instead of
  // hanging. The guard is disarmed afterwards: left over, it only takes one idle point
  // of a later run.
  void Run(const std::function<void(Game&)>& routine) {
    // The flag is shared and not a local captured by reference, because a guard that was not
    // reached stays queued in the host after Run has returned.
    auto armed = std::make_shared<bool>(true);
    test.host.AtIdle([armed] {
      if (*armed) throw StillWaiting{};
    });
    // StillWaiting leaves the routine as an exception, so a wait too many is reported here as a
    // failure and the test can go on to its other checks.
    EXPECT_NO_THROW(routine(g));
    *armed = false;
  }
  // At the next wait: note what the message line says, then press the key.
  void AnswerAtWait(uint8_t ch, uint8_t scan = 0, std::string* seen = nullptr) {
    // The message is read before the key goes in, since the key lets the routine go on and replace
    // it. The pointer `seen` is used only later, during Run, so the string must live until then.
    test.host.AtIdle([this, ch, scan, seen] {
      if (seen) *seen = MessageLine();
      test.host.Key(ch, scan);
    });
  }

  // The saved text of the played assignment for crew `crew`.
  std::string SavedText(const std::string& crew) {
    // The whole shared state is put back afterwards, so building the text does not disturb the
    // running game. That also undoes the small layout, and a caller that wants to read the text
    // back must set the layout itself.
    const SharedState before = g.s;
    PlayedState(g.s);
    g.s.crewId = crew;
    // A file left from an earlier call would raise the overwrite question, and with no key staged
    // for it Run would fail.
    std::filesystem::remove(crew + ".SAV");
    Run(SaveAssignment);
    g.s = before;
    return FileText(crew + ".SAV");
  }

  // A pointer the player sees, as after set-up.
  void PointerShown() {
    // The answer comes back through the same variable that carried the request, and it is what
    // mousePresent must hold before ShowPointer is called.
    int16_t request = 0, value = 0;
    PointerRequest(g, request, value);
    g.s.mousePresent = request;
    ShowPointer(g);
    ASSERT_TRUE(g.p.mouse().Visible());
  }
};

// A number is written with a place for its sign, its digits and one blank, so 5 followed by 5 has
// two blanks between, while 0 followed by -1 has one. The assignment number is text and is written
// bare, directly before the line end.
TEST_F(SavedAssignments, FirstLineOfTheExample) {
  SharedState& s = g.s;
  s.carCount = 5;
  s.carsRemaining = 5;
  s.whistleDue = -1;
  s.creditPoints = 300;
  s.assignmentNo = "123";
  s.crewId = "ABC";
  Run(SaveAssignment);
  const std::string text = FileText("ABC.SAV");
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), " 5  5  0 -1  0  300  0  0 123\r\n");
}

// The order of items within each line is part of the format. A vehicle line holds record, start,
// destination, list height, list vehicle, done, segment and kind; a segment line holds slope,
// right, left, indicator, occupant and coupling.
TEST_F(SavedAssignments, WholeFileByteForByte) {
  SharedState& s = g.s;
  s.segmentCount = 2;
  s.switchCount = 1;
  s.signalCount = 2;
  s.carCount = s.carsRemaining = 1;
  s.clearMainPending = -1;  // a pending order is not saved
  s.whistleDue = -1;
  s.creditPoints = 100;
  s.penaltyPoints = -5;
  s.lastDirection = 1;
  s.assignmentNo = "007";
  s.scrollCol = 22;
  s.pageShift = 2;
  s.picturePage = 1;
  s.clockMinute = 5;
  s.clockHour = 7;
  s.clockOn = -1;
  s.yardSlotNext = 2;
  // Every vehicle gets a kind because each one has its own line in the file, whether or not it is
  // in use.
  for (int k = 1; k <= kMaxVehicles; ++k) s.vehKind[k] = "N";
  s.listRecord[1] = 12;
  s.vehStart[1] = 1;
  s.vehDest[1] = 999;
  s.vehListY[1] = 37;
  s.listVehicle[1] = 1;
  s.vehSegment[1] = 2;
  s.vehKind[1] = "X";
  s.segRight[1] = 2;
  s.segOccupant[1] = 9;
  s.segSlope[2] = 1;
  s.segRight[2] = -1;
  s.segLeft[2] = 1;
  s.segIndicator[2] = 10;
  s.segOccupant[2] = 10;
  s.segCoupling[2] = 1;
  s.swState[1] = 45;
  s.sigAspect[1] = 3;
  s.sigAspect[2] = 1;
  s.crewId = "K9";
  Run(SaveAssignment);

  // The first line shows the third item as 0 although clearMainPending was -1. Lines of numbers
  // end with the last number's blank, the switch and signal lines with one blank more, and lines
  // that end in text with none.
  std::string want =
      " 1  1  0 -1  0  100 -5  1 007\r\n"
      " 22  2  1  0  5  7  0 -1  2 \r\n"
      " 12  1  999  37  1  0  2 X\r\n";
  // Vehicle lines run to kMaxVehicles although carCount is 1, whereas segments, switches and
  // signals stop at the layout's counts of 2, 1 and 2.
  for (int k = 2; k <= kMaxVehicles; ++k) want += " 0  0  0  0  0  0  0 N\r\n";
  want +=
      " 0  2  0  0  9  0 \r\n"
      " 1 -1  1  10  10  1 \r\n"
      " 45  \r\n"
      " 3  1  \r\n";
  EXPECT_EQ(FileText("K9.SAV"), want);
  EXPECT_EQ(s.clearMainPending, 0) << "the running game drops the order too";
  EXPECT_EQ(MessageLine(), "SAVING TO FILE: K9.SAV");
  EXPECT_EQ(Clock(), ClockEvent::State::Enabled);
}

TEST_F(SavedAssignments, RestoreGivesBackWhatWasSaved) {
  PlayedState(g.s);
  g.s.crewId = "ABC";
  Run(SaveAssignment);
  // Taken after the save and not before, because saving itself drops a pending clearMainPending
  // order.
  const std::string saved = SavedItems(g.s);

  // A different assignment is running when the file is read back.
  SharedState other;
  // The layout must match the one the file was saved under, or the file would be refused. The
  // values that follow differ from the played state, so they can only change back through the
  // file.
  SmallLayout(other);
  other.scrollCol = 20;
  other.picturePage = 1;
  other.swState[1] = 41;
  other.trainDueHour = 11;
  other.delayCount = 2;
  other.crewId = "OTHER";
  other.savFileName = "ABC.SAV";
  other.restoreRequested = -1;
  g.s = other;
  // The crew is expected to come from the file's name, ABC.SAV, in place of OTHER.
  // restoreRequested stays at -1 after a good read; a refused file sets it to 0.
  Run(ReadSavedFile);

  EXPECT_EQ(SavedItems(g.s), saved);
  EXPECT_EQ(g.s.crewId, "ABC");
  EXPECT_EQ(g.s.restoreRequested, -1) << "the loader clears it";
  EXPECT_EQ(g.s.trainDueHour, 11) << "items that are not saved keep their values";
  EXPECT_EQ(g.s.delayCount, 2);
}

// A car's blank work code ends its line in the file, and an empty string reads back as
// nothing: the blank does not survive a save and a restore.
TEST_F(SavedAssignments, ABlankWorkCodeComesBackEmpty) {
  PlayedState(g.s);
  g.s.crewId = "ABC";
  g.s.vehKind[2] = " ";
  Run(SaveAssignment);
  // Put to another value before the read, so that an empty kind afterwards can only have come from
  // the file.
  g.s.vehKind[2] = "P";
  g.s.savFileName = "ABC.SAV";
  g.s.restoreRequested = -1;
  Run(ReadSavedFile);
  // An empty kind is accepted as valid, unlike the faults that make a file be refused.
  EXPECT_EQ(g.s.exitCode, 0);
  EXPECT_EQ(g.s.vehKind[2], "");
  EXPECT_EQ(g.s.vehKind[1], "P") << "the other cars keep theirs";
}

// The message line has switched the clock event on again by the time a save asks
// whether to overwrite, so the clock may tick while the question waits.
TEST_F(SavedAssignments, TheClockRunsWhileTheOverwriteQuestionWaits) {
  g.s.crewId = "ABC";
  WriteFile("ABC.SAV", "OLD");
  // Starts as Off, so the check also fails if the question is never reached.
  ClockEvent::State during = ClockEvent::State::Off;
  test.host.AtIdle([&] {
    during = Clock();
    test.host.Key(key::kEsc);
  });
  Run(SaveAssignment);
  EXPECT_EQ(during, ClockEvent::State::Enabled);
}

// The name comes from the directory: it is held to what the crew entry could type.
TEST_F(SavedAssignments, CrewFromTheFileName) {
  // This text is made once and written under each name, so the crew can differ only through the
  // file name.
  const std::string good = SavedText("ABC");
  // Needed again here because SavedText put the earlier state back, along with its counts.
  SmallLayout(g.s);
  struct Case {
    std::string file, crew;
  } const cases[] = {
      {"abc.sav", "ABC"}, {"My crew.SAV", "MY-CREW"}, {"LONGERNAME.SAV", "LONGERNA"}};
  // Lower case becomes capitals, a blank becomes a dash, and the name is cut to eight characters:
  // LONGERNAME gives LONGERNA.
  for (const Case& c : cases) {
    WriteFile(c.file, good);
    g.s.savFileName = c.file;
    Run(ReadSavedFile);
    EXPECT_EQ(g.s.crewId, c.crew) << c.file;
  }
}

// The two dots and the slash each turn into a dash, so ../X names ---X.SAV inside the current
// directory. The three names differ, so no save meets an existing file and asks a question.
TEST_F(SavedAssignments, CrewIdNamesOnlyAPlainFile) {
  struct Case {
    std::string crew, file;
  } const cases[] = {{"abc", "ABC.SAV"}, {"../X", "---X.SAV"}, {"LONGERNAME", "LONGERNA.SAV"}};
  for (const Case& c : cases) {
    g.s.crewId = c.crew;
    Run(SaveAssignment);
    EXPECT_TRUE(std::filesystem::exists(c.file)) << c.crew;
    // The shared state takes the corrected identification too. Dropping the four characters of
    // ".SAV" gives the expected value.
    EXPECT_EQ(g.s.crewId, c.file.substr(0, c.file.size() - 4));
  }
  // Looks in the parent directory, where the uncorrected identification would have put the file.
  EXPECT_FALSE(std::filesystem::exists("../X.SAV"));
}

TEST_F(SavedAssignments, ExistingFileIsReplacedOnlyOnEnter) {
  const std::string question = "FILE: ABC.SAV ALREADY IN USE. <ESC> TO CANCEL, <ENTER> TO OVERLAY";
  g.s.crewId = "ABC";
  g.s.assignmentNo = "555";

  // First round: Esc cancels, the old bytes stay, and the clock event still ends up enabled.
  WriteFile("ABC.SAV", "OLD");
  std::string seen;
  AnswerAtWait(key::kEsc, 0, &seen);
  Run(SaveAssignment);
  EXPECT_EQ(seen, question);
  EXPECT_EQ(FileText("ABC.SAV"), "OLD");
  EXPECT_EQ(Clock(), ClockEvent::State::Enabled);

  // Second round: 'y' and the Down key must leave the question waiting, so three answers are
  // staged and only Enter, the last, lets the save go ahead. The order set here shows that a
  // completed overwrite drops it as a first save does.
  g.s.clearMainPending = -1;
  AnswerAtWait('y');
  AnswerAtWait(0, key::kDown);
  AnswerAtWait(key::kEnter);
  Run(SaveAssignment);
  // The new file starts with a car count of 0, where the old one started with OLD.
  EXPECT_EQ(FileText("ABC.SAV").substr(0, 3), " 0 ");
  EXPECT_NE(FileText("ABC.SAV").find("555"), std::string::npos);
  EXPECT_EQ(g.s.clearMainPending, 0);
}

// Two waits are expected: Enter agrees to the overwrite, then 'x' acknowledges the failure
// message. The previous save must survive a write that breaks off partway, so it may only be given
// up once the new text is complete. A failed save is no reason to end the game, hence the exit
// code of 0.
TEST_F(SavedAssignments, FailedWriteKeepsThePreviousFile) {
  g.s.crewId = "ABC";
  WriteFile("ABC.SAV", "PREVIOUS SAVE");
  g.p.files.failWriteAfter = 10;
  std::string seen;
  AnswerAtWait(key::kEnter);
  AnswerAtWait('x', 0, &seen);
  Run(SaveAssignment);
  EXPECT_EQ(seen, "CAN'T SAVE TO ABC.SAV!  ANY KEY TO CONTINUE");
  EXPECT_EQ(FileText("ABC.SAV"), "PREVIOUS SAVE");
  EXPECT_EQ(MessageLine(), "SELECT ACTION WITH BUTTONS, KEYS OR POINTING DEVICE");
  EXPECT_EQ(g.s.exitCode, 0);
}

// Lines of a saved text, and the text again from its lines.
std::vector<std::string> Lines(const std::string& text) {
  // The line ends are dropped here and put back by Joined, so taking a text apart and joining it
  // again gives the same bytes.
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}
// The text with item `item` (from 0) of line `line` (from 0) replaced in place; every
// other byte stays as it was.
std::string WithItem(const std::string& text, int line, int item, const std::string& value) {
  std::vector<std::string> lines = Lines(text);
  std::string& l = lines[line];
  size_t start = l.find_first_not_of(' ');
  for (int i = 0; i < item; ++i) start = l.find_first_not_of(' ', l.find(' ', start));
  // The last item of a line may have no blank after it, as with the assignment number, so the end
  // is held to the line's length.
  const size_t end = std::min(l.find(' ', start), l.size());
  l.replace(start, end - start, value);
  return Joined(lines);
}

// Lines of the played assignment's file: 0 score, 1 view and clock, 2..11 vehicles,
// 12..23 segments, 24 switches, 25 signals.
constexpr int kViewLine = 1, kFirstVehicleLine = 2, kFirstSegmentLine = 12, kSwitchLine = 24,
              kSignalLine = 25;

TEST_F(SavedAssignments, FaultyFilesAreRefusedWhole) {
  const std::string good = SavedText("GOOD");
  // One score line, one view line, 10 vehicles, 12 segments, one switch line and one signal line
  // make 26. The line constants used below rest on this count.
  ASSERT_EQ(Lines(good).size(), 26u);
  struct Case {
    const char* what;
    std::string text;
  };
  // Each text breaks one rule and is otherwise the good file. The limits come from the small
  // layout: segment 13 of 12, record 201 of 200, vehicle 11 of 10, 4 cars remaining of 3. The view
  // item 147 lies below scrollMax, but no longer agrees with its neighbours as 146 did, 20 * 6 +
  // 26. The signal line is removed by cutting at the last " 1  3", where that line starts.
  const Case cases[] = {
      {"empty", ""},
      {"ends halfway", good.substr(0, good.size() / 2)},
      {"signal line missing", good.substr(0, good.rfind(" 1  3"))},
      {"letter in a number", WithItem(good, 0, 5, "3O0")},
      {"beyond 16 bits", WithItem(good, 0, 5, "40000")},
      {"empty place between commas", WithItem(good, 0, 1, "2,,")},
      {"flag neither -1 nor 0", WithItem(good, kViewLine, 7, "1")},
      {"minute 60", WithItem(good, kViewLine, 4, "60")},
      {"view off its pages", WithItem(good, kViewLine, 0, "147")},
      {"no such picture", WithItem(good, kViewLine, 3, "5")},
      {"more cars remaining than cars", WithItem(good, 0, 1, "4")},
      {"assignment number not three digits", WithItem(good, 0, 8, "42")},
      {"vehicle beyond the layout", WithItem(good, kFirstVehicleLine, 6, "13")},
      {"no such record", WithItem(good, kFirstVehicleLine, 0, "201")},
      {"no such vehicle on a line", WithItem(good, kFirstVehicleLine + 1, 4, "11")},
      {"link beyond the layout", WithItem(good, kFirstSegmentLine + 2, 1, "13")},
      {"occupant not a vehicle", WithItem(good, kFirstSegmentLine, 4, "11")},
      {"slope 3", WithItem(good, kFirstSegmentLine, 0, "3")},
      {"switch points picture 40", WithItem(good, kSwitchLine, 0, "40")},
      {"signal aspect 0", WithItem(good, kSignalLine, 2, "0")},
      {"more segments than the layout", good + " 0  0  0  0  0  0 \r\n"},
  };
  PlayedState(g.s);
  g.s.crewId = "RUNNING";
  g.s.scrollCol = 20;  // unlike the file, so that a partial read would show
  g.s.picturePage = 1;
  g.s.pageShift = 0;
  g.s.swState[1] = 48;
  g.s.sigAspect[3] = 1;
  g.s.segOccupant[12] = 10;
  // One copy serves all the cases, so something that leaked in from any refused file would also
  // show in those after it.
  const SharedState running = g.s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("BAD.SAV", c.text);
    g.s.savFileName = "BAD.SAV";
    g.s.restoreRequested = -1;
    // Switched on for each case, so that Off afterwards is the work of the refusal and not left
    // over from the case before.
    g.p.EnableClockEvent();
    std::string seen;
    // The refusal waits for one key, and the message has to be read before that key clears it.
    AnswerAtWait(' ', 0, &seen);
    Run(ReadSavedFile);
    EXPECT_EQ(seen, "CAN'T LOAD BAD.SAV   ANY KEY TO CONTINUE");
    EXPECT_EQ(MessageLine(), "SELECT ACTION WITH BUTTONS, KEYS OR POINTING DEVICE");
    EXPECT_EQ(g.s.restoreRequested, 0);
    EXPECT_EQ(Clock(), ClockEvent::State::Off);
    // The refusal must be whole: items ahead of the fault were readable, yet none of them may
    // reach the running state.
    EXPECT_EQ(SavedItems(g.s), SavedItems(running));
    EXPECT_EQ(g.s.crewId, "RUNNING");
    EXPECT_EQ(g.s.exitCode, 0);
  }
  // The unbroken file passes the same checks.
  WriteFile("BAD.SAV", WithItem(good, kViewLine, 7, "0"));
  // Here clockOn goes from the running -1 to the file's 0, which proves that the file was really
  // read, and the crew becomes BAD after its name.
  g.s.restoreRequested = -1;
  Run(ReadSavedFile);
  EXPECT_EQ(g.s.clockOn, 0);
  EXPECT_EQ(g.s.crewId, "BAD");
}

// A file that does not exist is refused in the same way as a faulty one, with the same message and
// the request cleared.
TEST_F(SavedAssignments, MissingFileIsRefused) {
  g.s.savFileName = "GONE.SAV";
  g.s.restoreRequested = -1;
  std::string seen;
  AnswerAtWait(key::kEnter, 0, &seen);
  Run(ReadSavedFile);
  EXPECT_EQ(seen, "CAN'T LOAD GONE.SAV   ANY KEY TO CONTINUE");
  EXPECT_EQ(g.s.restoreRequested, 0);
}

// ---------------------------------------------------------------------------------------
// The file picker.

class FilePicker : public SavedAssignments {
 protected:
  // The base set-up comes first because the state and the scratch directory must exist. The played
  // state then stays as the running assignment, and ZZZ.SAV is removed so that the picker finds
  // only the files a test writes.
  void SetUp() override {
    SavedAssignments::SetUp();
    PlayedState(g.s);
    good_ = SavedText("ZZZ");
    std::filesystem::remove("ZZZ.SAV");
  }
  void SaveFiles(const std::vector<std::string>& names) {
    for (const std::string& name : names) WriteFile(name, good_);
  }
  // The name shown at list place n (from 1), as printed or highlighted.
  std::string ShownAt(int n, bool highlighted = false) {
    // Places run down a column of eleven rows and then move 16 characters right: place 1 is row
    // 12, column 2; place 14 is row 14, column 18; place 55 is row 22, column 66.
    const int row = 12 + (n - 1) % 11, column = 2 + 16 * ((n - 1) / 11);
    const std::string text = highlighted ? ReadGrid(video(), row, column, 15, 0, 15)
                                         : ReadGrid(video(), row, column, 15);
    return Trim(text);
  }
  // Whether the whole row of place n's column is inverted black to white.
  bool RowInverted(int n) {
    // A place is 128 by 16 pixels, and two opposite corners stand for the whole. Place 1 starts at
    // y = 16 * 11 = 176, which is text row 12 counted from 1, and place 12 has the same y but x =
    // 128.
    const int c = (n - 1) / 11, y = 16 * (n + 10 - 11 * c);
    return video().Pixel(128 * c, y) == 15 && video().Pixel(128 * c + 127, y + 15) == 15;
  }
  void Keys(const std::vector<std::pair<uint8_t, uint8_t>>& keys) {
    // One key for each wait, so the picker has dealt with a key before the next one arrives.
    for (auto [ch, scan] : keys) AnswerAtWait(ch, scan);
  }
  std::string good_;
};

TEST_F(FilePicker, SortedInFiveColumnsOfEleven) {
  std::vector<std::string> names;
  // Written from the highest number down, so the ascending order on the screen has to come from
  // sorting.
  for (int i = 13; i >= 1; --i) names.push_back("C" + std::to_string(100 + i) + ".SAV");
  names.push_back("a.SAV");  // lower case sorts after capitals
  SaveFiles(names);
  WriteFile("NOTES.TXT", "not a save");
  // Colour 5 covers the screen first, so the black pixel checked near the end shows that the
  // picker cleared its window.
  g.p.graphics.FilledBox(0, 0, 639, 479, 5);
  PointerShown();
  Keys({{key::kEsc, 0}});
  Run(PickSavedFile);

  EXPECT_EQ(ShownAt(1, true), "C101.SAV") << "the first name is highlighted";
  EXPECT_TRUE(RowInverted(1));
  for (int n = 2; n <= 13; ++n) EXPECT_EQ(ShownAt(n), "C" + std::to_string(100 + n) + ".SAV");
  EXPECT_EQ(ShownAt(14), "a.SAV");
  EXPECT_EQ(ReadGrid(video(), 12, 18, 8), "C112.SAV") << "the second column";
  EXPECT_EQ(MessageLine(), "^_ TO SELECTION, <ENTER> TO LOAD SELECTION, <ESC> CANCEL");
  EXPECT_EQ(video().Pixel(110, 164), 1);
  EXPECT_EQ(video().Pixel(600, 360), 0) << "the window is cleared";
  EXPECT_EQ(g.s.restoreRequested, 0);
  EXPECT_TRUE(g.p.mouse().Visible()) << "a cancel gives the pointer back";
  EXPECT_EQ(Clock(), ClockEvent::State::Off);
}

TEST_F(FilePicker, ArrowsWrapAndEnterChooses) {
  // Sorted, the three files are A, B, C. Up from A wraps to C, and three Downs go B, C and back to
  // A. 'x' and the Left key change nothing, so the last case still ends on B.
  constexpr uint8_t kUp = key::kUp, kDown = key::kDown;
  struct Case {
    const char* what;
    std::vector<std::pair<uint8_t, uint8_t>> keys;
    std::string chosen;
  };
  const Case cases[] = {
      {"Enter at once", {{key::kEnter, 0}}, "A.SAV"},
      {"up from the first", {{0, kUp}, {key::kEnter, 0}}, "C.SAV"},
      {"down from the last", {{0, kDown}, {0, kDown}, {0, kDown}, {key::kEnter, 0}}, "A.SAV"},
      {"other keys wait", {{0, kDown}, {'x', 0}, {0, key::kLeft}, {key::kEnter, 0}}, "B.SAV"},
  };
  SaveFiles({"C.SAV", "A.SAV", "B.SAV"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Shown again for each case, because a choice leaves the pointer hidden.
    PointerShown();
    Keys(c.keys);
    Run(PickSavedFile);
    EXPECT_EQ(g.s.savFileName, c.chosen);
    EXPECT_EQ(g.s.restoreRequested, -1);
    EXPECT_EQ(MessageLine(), "LOADING FILE: " + c.chosen);
    EXPECT_FALSE(g.p.mouse().Visible()) << "the loader shows it once the screen is built";
  }
}

TEST_F(FilePicker, HighlightFollowsTheSelection) {
  SaveFiles({"A.SAV", "B.SAV"});
  // Both flags start at the wrong value, so the test fails if the second wait never comes. The
  // rows are sampled there, after the Down key has been drawn and before Esc ends the picker.
  bool firstLit = true, secondLit = false;
  AnswerAtWait(0, key::kDown);
  test.host.AtIdle([&] {
    firstLit = RowInverted(1);
    secondLit = RowInverted(2);
    test.host.Key(key::kEsc);
  });
  Run(PickSavedFile);
  EXPECT_FALSE(firstLit) << "the old row is put back";
  EXPECT_EQ(ShownAt(1), "A.SAV");
  EXPECT_TRUE(secondLit);
  EXPECT_EQ(ShownAt(2, true), "B.SAV") << "Esc leaves the highlight on the screen";
}

// With a single name, up and down both wrap back to that same place.
TEST_F(FilePicker, OneFileStaysSelected) {
  SaveFiles({"ONLY.SAV"});
  Keys({{0, key::kUp}, {0, key::kDown}, {0, key::kDown}, {key::kEnter, 0}});
  Run(PickSavedFile);
  EXPECT_EQ(g.s.savFileName, "ONLY.SAV");
  EXPECT_EQ(g.s.restoreRequested, -1);
}

TEST_F(FilePicker, FiftyFiveNamesAtMostInDirectoryOrder) {
  std::vector<std::string> names;
  // Gives F200, F197 and so on down to F35. These sort as text, so F35 comes after F200.
  for (int i = 0; i < 56; ++i) names.push_back("F" + std::to_string(200 - 3 * i) + ".SAV");
  SaveFiles(names);
  std::vector<std::string> listed = g.p.files.Find("*.SAV");
  ASSERT_EQ(listed.size(), 56u);
  // The 56th name in directory order is the one left out. The cut comes before the sort, so the
  // missing name need not be the last in sorted order.
  const std::string left = listed.back();
  listed.pop_back();
  std::sort(listed.begin(), listed.end());
  Keys({{key::kEsc, 0}});
  Run(PickSavedFile);
  for (int n = 1; n <= 55; ++n) EXPECT_EQ(ShownAt(n, n == 1), listed[n - 1]) << "place " << n;
  // The name left out must not turn up at any place, not merely be missing from the end.
  for (int n = 1; n <= 55; ++n) EXPECT_NE(ShownAt(n, n == 1), left);
}

TEST_F(FilePicker, NoSavedFiles) {
  // SAV as the name and not as the extension must not count as a match.
  WriteFile("SAV.TXT", "not a save");
  PointerShown();
  const std::string message = "NO SAVED [.SAV] FILES FOUND!     PRESS ANY KEY TO CONTINUE";
  std::string seen;
  test.host.AtIdle([&] {
    seen = ReadGrid(video(), 17, 10, static_cast<int>(message.size()));
    test.host.Key('q');
  });
  Run(PickSavedFile);
  EXPECT_EQ(seen, message);
  EXPECT_EQ(g.s.restoreRequested, 0);
  EXPECT_TRUE(g.p.mouse().Visible());
}

// A faulty file is found before the loader replaces the layout's tables, so the running
// assignment goes on exactly as it was.
TEST_F(FilePicker, FaultyChoiceLeavesTheRunningAssignment) {
  // The first 200 bytes are a file that ends too early. Two waits follow: Enter chooses it, then a
  // blank acknowledges the refusal.
  WriteFile("BAD.SAV", good_.substr(0, 200));
  const std::string running = SavedItems(g.s);
  PointerShown();
  std::string seen;
  Keys({{key::kEnter, 0}});
  AnswerAtWait(' ', 0, &seen);
  // Only the picker runs here, so the check of the file and its message happen within it, before
  // any loader is called.
  Run(PickSavedFile);
  EXPECT_EQ(seen, "CAN'T LOAD BAD.SAV   ANY KEY TO CONTINUE");
  EXPECT_EQ(g.s.restoreRequested, 0);
  EXPECT_EQ(SavedItems(g.s), running);
  EXPECT_TRUE(g.p.mouse().Visible());
  EXPECT_EQ(Clock(), ClockEvent::State::Off);
}

}  // namespace
}  // namespace morvant
