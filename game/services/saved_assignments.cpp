#include "game/services/saved_assignments.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "game/devices/pointer.h"
#include "game/exit_codes.h"
#include "game/game.h"
#include "game/layout/layout_roles.h"
#include "game/services/crew_id.h"
#include "game/shell/message_line.h"
#include "platform/keyboard.h"

namespace morvant {
namespace {

constexpr std::string_view kSaveExtension = ".SAV";

std::string SaveFileName(const SharedState& s) {
  return s.crewId + std::string(kSaveExtension);
}

// ---------------------------------------------------------------------------------------
// The saved items, in the order the file holds them. One walk serves the writer and the
// reader alike, so the two can never disagree on the order. Every number carries the
// values it may take: a file that breaks them is refused.

struct Range {
  int lo, hi;
  int also = lo;  // one more value outside lo..hi that is allowed
  bool Holds(int v) const { return (v >= lo && v <= hi) || v == also; }
};
constexpr Range kAny{INT16_MIN, INT16_MAX};
constexpr Range kFlag{-1, 0};
constexpr Range kBit{0, 1};
constexpr Range kVehicleOrNone{0, kMaxVehicles};
constexpr Range kSlope{0, 2};
constexpr Range kDirection{0, 2};  // none yet, right, left
constexpr Range kPointsPicture{41, 48};
constexpr Range kAspect{1, 3};
constexpr Range kMinute{0, 59};
constexpr Range kHour{0, 23};
constexpr Range kCarCount{0, 8};
constexpr Range kYardSlot{1, 6};
constexpr Range kPageShift{0, 40};
constexpr Range kPictureBase{0, 12};
constexpr Range kScreenRow{0, platform::kScreenHeight - 1};

template <typename Io>
void WalkScoreLine(SharedState& s, Io& io) {
  io.Number(s.carCount, kCarCount);
  io.Number(s.carsRemaining, kCarCount);
  io.Number(s.clearMainPending, kFlag);
  io.Number(s.whistleDue, kFlag);
  io.Number(s.signalRequestPending, kFlag);
  io.Number(s.creditPoints, kAny);
  io.Number(s.penaltyPoints, kAny);
  io.Number(s.lastDirection, kDirection);
  io.String(s.assignmentNo);
  io.EndLine();
}

template <typename Io>
void WalkViewAndClockLine(SharedState& s, Io& io) {
  io.Number(s.scrollCol, Range{0, s.scrollMax});
  io.Number(s.pageShift, kPageShift);
  io.Number(s.picturePage, Range{0, s.pageMax});
  io.Number(s.pictureBase, kPictureBase);
  io.Number(s.clockMinute, kMinute);
  io.Number(s.clockHour, kHour);
  io.Number(s.assignmentOver, kFlag);
  io.Number(s.clockOn, kFlag);
  io.Number(s.yardSlotNext, kYardSlot);
  io.EndLine();
}

template <typename Io>
void WalkVehicleLines(SharedState& s, Io& io, int segments) {
  const Range segmentOrNone{0, segments};
  for (int k = 1; k <= kMaxVehicles; ++k) {
    io.Number(s.listRecord[k], Range{0, s.misRecordCount});
    io.Number(s.vehStart[k], segmentOrNone);
    io.Number(s.vehDest[k], Range{0, segments, roles::kBackToYard});
    io.Number(s.vehListY[k], kScreenRow);
    io.Number(s.listVehicle[k], kVehicleOrNone);
    io.Number(s.vehDone[k], kBit);
    io.Number(s.vehSegment[k], segmentOrNone);
    io.String(s.vehKind[k]);
    io.EndLine();
  }
}

template <typename Io>
void WalkSegmentLines(SharedState& s, Io& io, int segments) {
  const Range link{-1, segments};  // 0 the track ends, -1 cut by a switch
  for (int n = 1; n <= segments; ++n) {
    io.Number(s.segSlope[n], kSlope);
    io.Number(s.segRight[n], link);
    io.Number(s.segLeft[n], link);
    io.Number(s.segIndicator[n], kAny);
    io.Number(s.segOccupant[n], kVehicleOrNone);
    io.Number(s.segCoupling[n], kBit);
    io.EndLine();
  }
}

template <typename Io, size_t N>
void WalkRowLine(std::array<int16_t, N>& row, int count, const Range& range, Io& io) {
  for (int n = 1; n <= count; ++n) io.Number(row[n], range);
  io.Blank();
  io.EndLine();
}

// The counts come from the layout loaded now, never from the file.
template <typename Io>
void WalkSavedItems(SharedState& s, Io& io) {
  const int segments = std::clamp<int>(s.segmentCount, 0, kMaxSegments);
  WalkScoreLine(s, io);
  WalkViewAndClockLine(s, io);
  WalkVehicleLines(s, io, segments);
  WalkSegmentLines(s, io, segments);
  WalkRowLine(s.swState, std::clamp<int>(s.switchCount, 0, kMaxSwitches), kPointsPicture, io);
  WalkRowLine(s.sigAspect, std::clamp<int>(s.signalCount, 0, kMaxSignals), kAspect, io);
}

// Numbers in the usual print form (sign or blank, digits, one blank), strings as they
// stand, lines ended by carriage return and line feed.
class SaveWriter {
 public:
  void Number(int16_t v, const Range&) {
    text_ += v < 0 ? '-' : ' ';
    text_ += std::to_string(v < 0 ? -static_cast<int>(v) : static_cast<int>(v));
    text_ += ' ';
  }
  void String(const std::string& v) { text_ += v; }
  void Blank() { text_ += ' '; }
  void EndLine() { text_ += "\r\n"; }
  std::vector<uint8_t> Bytes() const { return {text_.begin(), text_.end()}; }

 private:
  std::string text_;
};

// Numbers are separated by blanks, line ends or one comma; a string runs from its first
// blank-free character to the end of its line. The first fault stops the reading.
class SaveReader {
 public:
  explicit SaveReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  void Number(int16_t& v, const Range& range) {
    if (!ok_) return;
    SkipSeparators();
    bool negative = false;
    if (More() && (Peek() == '-' || Peek() == '+')) negative = bytes_[pos_++] == '-';
    int magnitude = 0, digits = 0;
    while (ok_ && More() && IsDigit(Peek())) {
      magnitude = magnitude * 10 + (bytes_[pos_++] - '0');
      if (magnitude > -INT16_MIN) ok_ = false;
      ++digits;
    }
    const int value = negative ? -magnitude : magnitude;
    if (digits == 0 || (More() && !IsSeparator(Peek())) || !kAny.Holds(value) ||
        !range.Holds(value)) {
      ok_ = false;
    }
    if (ok_) v = static_cast<int16_t>(value);
    afterNumber_ = true;
  }

  void String(std::string& v) {
    if (!ok_) return;
    while (More() && (Peek() == ' ' || Peek() == '\t')) ++pos_;
    const size_t start = pos_;
    while (More() && Peek() != '\r' && Peek() != '\n') ++pos_;
    v.assign(bytes_.begin() + start, bytes_.begin() + pos_);
    afterNumber_ = false;
  }

  void Blank() {}
  void EndLine() {}

  // True when every item was read and nothing but separators (or the old end-of-file
  // mark) follows: a file with more than the layout asks for is not this layout's.
  bool Whole() {
    if (!ok_) return false;
    SkipSeparators();
    while (More() && Peek() == kEndOfFileMark) ++pos_;
    return ok_ && !More();
  }

 private:
  static constexpr char kEndOfFileMark = 0x1A;
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  static bool IsSeparator(char c) { return IsBlank(c) || c == ','; }
  bool More() const { return pos_ < bytes_.size(); }
  char Peek() const { return static_cast<char>(bytes_[pos_]); }

  void SkipSeparators() {
    while (ok_ && More() && IsSeparator(Peek())) {
      if (Peek() == ',') {
        if (!afterNumber_) ok_ = false;  // an empty place between two commas
        afterNumber_ = false;
      }
      ++pos_;
    }
  }

  const std::vector<uint8_t>& bytes_;
  size_t pos_ = 0;
  bool afterNumber_ = false;
  bool ok_ = true;
};

// What single numbers cannot tell: items that must agree with one another.
bool Consistent(const SharedState& s) {
  const bool digits =
      s.assignmentNo.size() == 3 && std::all_of(s.assignmentNo.begin(), s.assignmentNo.end(),
                                                [](char c) { return c >= '0' && c <= '9'; });
  return digits && s.carsRemaining <= s.carCount && s.pictureBase % 6 == 0 &&
         s.scrollCol == 20 * s.picturePage + s.pageShift;
}

// The whole file read into a copy of the running state, so that nothing of a faulty file
// ever reaches the assignment being played. Items that are not saved keep their values.
bool ReadWhole(const SharedState& running, const std::vector<uint8_t>& bytes,
               SharedState& restored) {
  restored = running;
  SaveReader reader(bytes);
  WalkSavedItems(restored, reader);
  return reader.Whole() && Consistent(restored);
}

// ---------------------------------------------------------------------------------------
// Waiting for the player.

std::string WaitForKey(Game& g) {
  std::string key;
  while (key.empty()) key = g.p.Inkey();
  return key;
}

bool IsKey(const std::string& key, uint8_t ch) {
  return key.size() == 1 && key[0] == static_cast<char>(ch);
}
bool IsExtended(const std::string& key, uint8_t scan) {
  return key.size() == 2 && key[0] == '\0' && static_cast<uint8_t>(key[1]) == scan;
}

// A problem the player must see: the message, any key, then the usual prompt again.
void TellAndWait(Game& g, const std::string& text) {
  g.s.msgText = text;
  ShowMessage(g, kMessageInformation);
  WaitForKey(g);
  ShowMessage(g, kMessagePrompt);
}

void RefuseSavedFile(Game& g) {
  TellAndWait(g, "CAN'T LOAD " + g.s.savFileName + "   ANY KEY TO CONTINUE");
  g.p.DisableClockEvent();
  g.s.restoreRequested = 0;
}

// ---------------------------------------------------------------------------------------
// Saving.

// Esc cancels, Enter replaces the file; other keys are not an answer.
bool MayOverwrite(Game& g) {
  SharedState& s = g.s;
  s.msgText = "FILE: " + SaveFileName(s) + " ALREADY IN USE. <ESC> TO CANCEL, <ENTER> TO OVERLAY";
  ShowMessage(g, kMessageAlert);
  for (;;) {
    const std::string key = WaitForKey(g);
    if (IsKey(key, platform::key::kEsc)) return false;
    if (IsKey(key, platform::key::kEnter)) return true;
  }
}

void WriteSaveFile(Game& g) {
  SharedState& s = g.s;
  const std::string name = SaveFileName(s);
  s.msgText = "SAVING TO FILE: " + name;
  ShowMessage(g, kMessageInformation);
  g.p.DisableClockEvent();
  SaveWriter writer;
  WalkSavedItems(s, writer);
  // The platform writes beside the old file and renames, so a failed write leaves the
  // previous save as it was.
  if (!g.p.files.Write(name, writer.Bytes())) {
    TellAndWait(g, "CAN'T SAVE TO " + name + "!  ANY KEY TO CONTINUE");
    return;
  }
  g.p.EnableClockEvent();
}

// ---------------------------------------------------------------------------------------
// The picker: up to 55 names in five columns of eleven on the black window.

constexpr int kMaxListed = 55;
constexpr int kNamesPerColumn = 11;
constexpr int kFirstRow = 12, kFirstColumn = 2, kColumnWidth = 16;
constexpr int kCellWidth = 8, kCellHeight = 16;
constexpr int kGridFg = 15, kGridBg = 0;

void PrintAt(Game& g, int row, int column, std::string_view text) {
  for (char c : text)
    g.p.graphics.DrawChar(row, column++, static_cast<uint8_t>(c), kGridFg, kGridBg);
}

std::vector<std::string> ListSavedFiles(Game& g) {
  std::vector<std::string> names = g.p.files.Find("*.SAV");
  if (names.size() > kMaxListed) names.resize(kMaxListed);
  std::sort(names.begin(), names.end());  // by character codes, as the names stand
  return names;
}

void ShowNames(Game& g, const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    const int row = kFirstRow + static_cast<int>(i % kNamesPerColumn);
    const int column = kFirstColumn + kColumnWidth * static_cast<int>(i / kNamesPerColumn);
    PrintAt(g, row, column, names[i]);
  }
}

// The selected name's row across its whole column, shown inverted; the saved pixels
// take the highlight away again.
class Highlight {
 public:
  explicit Highlight(Game& g) : g_(g) {}
  void On(int n) {
    const int column = (n - 1) / kNamesPerColumn;
    x_ = kColumnWidth * kCellWidth * column;
    y_ = kCellHeight * (n + 10 - kNamesPerColumn * column);
    saved_ =
        g_.p.graphics.SaveRect(x_, y_, x_ + kColumnWidth * kCellWidth - 1, y_ + kCellHeight - 1);
    g_.p.graphics.PutRect(x_, y_, saved_, platform::PutMode::Inverted);
  }
  void Off() { g_.p.graphics.PutRect(x_, y_, saved_, platform::PutMode::Overwrite); }

 private:
  Game& g_;
  int x_ = 0, y_ = 0;
  std::vector<int16_t> saved_;
};

// The chosen name, or "" when the player pressed Esc.
std::string ChooseName(Game& g, const std::vector<std::string>& names) {
  const int count = static_cast<int>(names.size());
  Highlight highlight(g);
  int selected = 1;
  highlight.On(selected);
  for (;;) {
    const std::string key = WaitForKey(g);
    if (IsKey(key, platform::key::kEsc)) return "";
    if (IsKey(key, platform::key::kEnter)) return names[selected - 1];
    int step = 0;
    if (IsExtended(key, platform::key::kUp)) step = -1;
    if (IsExtended(key, platform::key::kDown)) step = 1;
    if (step == 0) continue;
    highlight.Off();
    selected = (selected - 1 + step + count) % count + 1;  // round from either end
    highlight.On(selected);
  }
}

void NoSavedFiles(Game& g) {
  PrintAt(g, 17, 10, "NO SAVED [.SAV] FILES FOUND!     PRESS ANY KEY TO CONTINUE");
  WaitForKey(g);
}

// The chosen file is checked against the layout in play before the loader is asked to
// take it: the loader replaces the layout's tables before it reads the file, so a faulty
// file found only then could no longer leave the running assignment as it was.
bool SavedFileUsable(Game& g) {
  const auto bytes = g.p.files.Read(g.s.savFileName);
  SharedState restored;
  return bytes && ReadWhole(g.s, *bytes, restored);
}

void PrepareWindow(Game& g) {
  g.p.DisableClockEvent();
  HidePointer(g);
  g.p.graphics.FilledBox(0, 168, 639, 367, 0);
  g.p.graphics.FilledBox(110, 164, 500, 168, 1);
  g.s.msgText = "^_ TO SELECTION, <ENTER> TO LOAD SELECTION, <ESC> CANCEL";
  ShowMessage(g, kMessageInformation);
  g.p.DisableClockEvent();
}

}  // namespace

void SaveAssignment(Game& g) {
  SharedState& s = g.s;
  g.p.DisableClockEvent();
  s.crewId = HeldCrewId(s.crewId);
  try {
    if (g.p.files.Exists(SaveFileName(s)) && !MayOverwrite(g)) {
      g.p.EnableClockEvent();
      return;
    }
  } catch (const std::exception&) {
    s.exitCode = exit_code::kProgramError;
    return;
  }
  s.clearMainPending = 0;  // the order cannot be saved, so the running game drops it too
  WriteSaveFile(g);
}

void PickSavedFile(Game& g) {
  SharedState& s = g.s;
  PrepareWindow(g);
  s.restoreRequested = 0;
  const std::vector<std::string> names = ListSavedFiles(g);
  if (names.empty()) {
    NoSavedFiles(g);
  } else {
    ShowNames(g, names);
    const std::string chosen = ChooseName(g, names);
    if (!chosen.empty()) {
      s.savFileName = chosen;
      if (SavedFileUsable(g)) {
        s.msgText = "LOADING FILE: " + s.savFileName;
        ShowMessage(g, kMessageInformation);
        s.restoreRequested = -1;
        return;  // the loader shows the pointer once the screen is built
      }
      RefuseSavedFile(g);
    }
  }
  ShowPointer(g);  // the game goes on with the assignment it had
}

void ReadSavedFile(Game& g) {
  SharedState& s = g.s;
  try {
    const auto bytes = g.p.files.Read(s.savFileName);
    SharedState restored;
    if (!bytes || !ReadWhole(s, *bytes, restored)) {
      RefuseSavedFile(g);
      return;
    }
    const std::string& name = s.savFileName;
    restored.crewId = HeldCrewId(name.substr(0, name.size() - std::min<size_t>(name.size(), 4)));
    s = restored;
  } catch (const std::exception&) {
    s.exitCode = exit_code::kRestoreError;
  }
}

}  // namespace morvant
