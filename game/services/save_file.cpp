// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/services/save_file.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/layout/layout_roles.h"
#include "game/layout/state.h"
#include "platform/video.h"

namespace morvant {
namespace {

constexpr std::string_view kSaveExtension = ".SAV";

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
constexpr Range kAspect{kAspectClear, kAspectStop};
constexpr Range kMinute{0, 59};
constexpr Range kHour{0, 23};
constexpr Range kCarCount{0, 8};
constexpr Range kYardSlot{1, 6};
constexpr Range kPageShift{0, 40};
constexpr Range kPictureBase{0, 12};
constexpr Range kScreenRow{0, platform::kScreenHeight - 1};

template <typename State, typename Io>
void WalkScoreLine(State& s, Io& io) {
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

template <typename State, typename Io>
void WalkViewAndClockLine(State& s, Io& io) {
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

template <typename State, typename Io>
void WalkVehicleLines(State& s, Io& io, int segments) {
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

template <typename State, typename Io>
void WalkSegmentLines(State& s, Io& io, int segments) {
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

template <typename Row, typename Io>
void WalkRowLine(Row& row, int count, const Range& range, Io& io) {
  for (int n = 1; n <= count; ++n) io.Number(row[n], range);
  io.Blank();
  io.EndLine();
}

// The counts come from the layout loaded now, never from the file.
template <typename State, typename Io>
void WalkSavedItems(State& s, Io& io) {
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

}  // namespace

std::string SaveFileName(const SharedState& s) {
  return s.crewId + std::string(kSaveExtension);
}

std::vector<uint8_t> SaveFileBytes(const SharedState& s) {
  SaveWriter writer;
  WalkSavedItems(s, writer);
  return writer.Bytes();
}

bool ReadSaveFile(const SharedState& running, const std::vector<uint8_t>& bytes,
                  SharedState& restored) {
  restored = running;
  SaveReader reader(bytes);
  WalkSavedItems(restored, reader);
  return reader.Whole() && Consistent(restored);
}

}  // namespace morvant
