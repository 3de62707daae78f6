// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/layout/track_file.h"

#include <array>
#include <cstdint>
#include <vector>

#include "game/devices/progress_dot.h"
#include "game/exit_codes.h"

namespace morvant {

namespace {

constexpr const char* kTrackFile = "MORVANT.TBL";

// The file is a stream of signed 16-bit whole numbers. Blanks and line ends separate them,
// and so may one comma after a number; an empty place between two commas is a fault, as
// is any other text.
class NumberStream {
 public:
  explicit NumberStream(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  // True when nothing but separators is left.
  bool AtEnd() {
    SkipSeparators();
    return !broken_ && pos_ == bytes_.size();
  }

  // The next number; false at the end of the file or at a fault.
  bool Next(int16_t& value) {
    if (AtEnd() || broken_) return false;
    bool negative = false;
    if (Peek() == '+' || Peek() == '-') negative = bytes_[pos_++] == '-';
    int magnitude = 0, digits = 0;
    while (pos_ < bytes_.size() && IsDigit(Peek())) {
      magnitude = magnitude * 10 + (bytes_[pos_++] - '0');
      if (magnitude > 32768) return Broken();
      ++digits;
    }
    if (digits == 0 || (pos_ < bytes_.size() && !IsSeparator(Peek()))) return Broken();
    const int number = negative ? -magnitude : magnitude;
    if (number > INT16_MAX) return Broken();
    value = static_cast<int16_t>(number);
    afterNumber_ = true;
    return true;
  }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  static bool IsSeparator(char c) { return IsBlank(c) || c == ','; }
  char Peek() const { return static_cast<char>(bytes_[pos_]); }
  bool Broken() {
    broken_ = true;
    return false;
  }

  void SkipSeparators() {
    while (!broken_ && pos_ < bytes_.size() && IsSeparator(Peek())) {
      if (Peek() == ',') {
        if (!afterNumber_) Broken();
        afterNumber_ = false;
      }
      ++pos_;
    }
  }

  const std::vector<uint8_t>& bytes_;
  size_t pos_ = 0;
  bool afterNumber_ = false;
  bool broken_ = false;
};

// The values a field may hold. Fields that index a table or pick a picture are held to
// what exists; the others may be any 16-bit number.
struct Range {
  int lo, hi;
  bool Holds(int v) const { return v >= lo && v <= hi; }
};
constexpr Range kAny{INT16_MIN, INT16_MAX};
constexpr Range kSegment{1, kMaxSegments};
constexpr Range kLink{-1, kMaxSegments};  // 0 the track ends, -1 cut by a switch
constexpr Range kSlope{0, 2};
constexpr Range kPointsPicture{41, 48};
constexpr Range kSignalOrNone{0, kMaxSignals};
constexpr Range kAspect{kAspectClear, kAspectStop};
// The post's kind plus 5 is its segment's indicator code, which must still fit in 16 bits.
constexpr Range kPostKind{INT16_MIN, INT16_MAX - kWhistlePostBase};

template <size_t N>
using Fields = std::array<int16_t, N>;

constexpr std::array<Range, 13> kSwitchFields{
    kAny,           kAny,   kSegment, kSegment,      kSegment,      kPointsPicture, kPointsPicture,
    kPointsPicture, kSlope, kSlope,   kSignalOrNone, kSignalOrNone, kSignalOrNone};
constexpr std::array<Range, 5> kSignalFields{kAny, kAny, kAspect, kSegment, kAny};
constexpr std::array<Range, 4> kPostFields{kSegment, kPostKind, kAny, kAny};
constexpr std::array<Range, 5> kSegmentFields{kAny, kAny, kSlope, kLink, kLink};

template <size_t N>
bool ReadFields(NumberStream& in, const std::array<Range, N>& ranges, Fields<N>& fields) {
  for (size_t i = 0; i < N; ++i) {
    if (!in.Next(fields[i]) || !ranges[i].Holds(fields[i])) return false;
  }
  return true;
}

// Reads one section's records, each stored by `store` under its record number. The
// section ends at a 0 in place of a record number or at the end of the file, and its count
// is the number of the last record read (0 when it has none). False at a fault, a record
// number outside 1..capacity included; the count is then left as it was.
template <size_t N, typename Store>
bool ReadSection(NumberStream& in, int capacity, const std::array<Range, N>& ranges, int16_t& count,
                 Store store) {
  int16_t last = 0;
  while (!in.AtEnd()) {
    int16_t n = 0;
    if (!in.Next(n)) return false;
    if (n == 0) break;
    Fields<N> f{};
    if (n < 1 || n > capacity || !ReadFields(in, ranges, f)) return false;
    store(n, f);
    last = n;
  }
  count = last;
  return true;
}

bool ReadCursorImage(NumberStream& in, SharedState& s) {
  for (int16_t& word : s.cursorImage) {
    if (!in.Next(word)) return false;
  }
  return true;
}

bool ReadSwitches(NumberStream& in, SharedState& s) {
  return ReadSection(in, kMaxSwitches, kSwitchFields, s.switchCount,
                     [&s](int n, const Fields<13>& f) {
                       s.swHitX[n] = f[0];
                       s.swHitY[n] = f[1];
                       s.swPoints[n] = f[2];
                       s.swRouteA[n] = f[3];
                       s.swRouteB[n] = f[4];
                       s.swState[n] = f[5];
                       s.swHomeState[n] = f[5];
                       s.swStateA[n] = f[6];
                       s.swStateB[n] = f[7];
                       s.swSlopeA[n] = f[8];
                       s.swSlopeB[n] = f[9];
                       s.swSignal1[n] = f[10];
                       s.swSignal2[n] = f[11];
                       s.swSignal3[n] = f[12];
                     });
}

// A signal at stop marks its segment for the rule checks as it is read.
bool ReadSignals(NumberStream& in, SharedState& s) {
  return ReadSection(in, kMaxSignals, kSignalFields, s.signalCount,
                     [&s](int n, const Fields<5>& f) {
                       s.sigX[n] = f[0];
                       s.sigY[n] = f[1];
                       s.sigAspect[n] = f[2];
                       s.sigSegment[n] = f[3];
                       s.sigCode[n] = f[4];
                       if (s.sigAspect[n] == kAspectStop) s.segIndicator[s.sigSegment[n]] = s.sigCode[n];
                     });
}

bool ReadPosts(NumberStream& in, SharedState& s) {
  return ReadSection(in, kMaxPosts, kPostFields, s.postCount, [&s](int n, const Fields<4>& f) {
    s.postSegment[n] = f[0];
    s.postKind[n] = f[1];
    s.postX[n] = f[2];
    s.postY[n] = f[3];
    s.segIndicator[s.postSegment[n]] = static_cast<int16_t>(s.postKind[n] + kWhistlePostBase);
  });
}

// Segment records leave segIndicator alone: the signals and posts read before them have
// already put their codes there.
bool ReadSegments(NumberStream& in, SharedState& s) {
  return ReadSection(in, kMaxSegments, kSegmentFields, s.segmentCount,
                     [&s](int n, const Fields<5>& f) {
                       s.segX[n] = f[0];
                       s.segY[n] = f[1];
                       s.segSlope[n] = f[2];
                       s.segLeft[n] = f[3];
                       s.segRight[n] = f[4];
                       s.segOccupant[n] = 0;
                       s.segCoupling[n] = 0;
                     });
}

// Every segment and signal a record names must be one of the file's own, which the
// table ranges alone cannot tell: a file cut short in its segments would otherwise load
// with links into segments it never had, and a game saved on it could not be restored.
bool NamesOnlyItsOwn(const SharedState& s) {
  // 0 is an entry no record filled: a section counts up to its last record's number, and
  // the numbers it leaves out stay empty (every record read names a segment from 1 on).
  const auto segment = [&s](int v) { return v == 0 || (v >= 1 && v <= s.segmentCount); };
  const auto link = [&s](int v) { return v >= -1 && v <= s.segmentCount; };
  const auto signalOrNone = [&s](int v) { return v >= 0 && v <= s.signalCount; };
  for (int n = 1; n <= s.segmentCount; ++n) {
    if (!link(s.segLeft[n]) || !link(s.segRight[n])) return false;
  }
  for (int n = 1; n <= s.switchCount; ++n) {
    if (!segment(s.swPoints[n]) || !segment(s.swRouteA[n]) || !segment(s.swRouteB[n]) ||
        !signalOrNone(s.swSignal1[n]) || !signalOrNone(s.swSignal2[n]) ||
        !signalOrNone(s.swSignal3[n])) {
      return false;
    }
  }
  for (int n = 1; n <= s.signalCount; ++n) {
    if (!segment(s.sigSegment[n])) return false;
  }
  for (int n = 1; n <= s.postCount; ++n) {
    if (!segment(s.postSegment[n])) return false;
  }
  return true;
}

bool ReadTrackFile(Game& g) {
  const auto bytes = g.p.files.Read(kTrackFile);
  if (!bytes) return false;
  NumberStream in(*bytes);
  if (!ReadCursorImage(in, g.s) || !ReadSwitches(in, g.s)) return false;
  DrawProgressDot(g);
  if (!ReadSignals(in, g.s)) return false;
  DrawProgressDot(g);
  if (!ReadPosts(in, g.s)) return false;
  DrawProgressDot(g);
  return ReadSegments(in, g.s) && NamesOnlyItsOwn(g.s);
}

}  // namespace

void LoadTrackSchematic(Game& g) {
  if (!ReadTrackFile(g)) {
    g.s.exitCode = exit_code::kBadTrackFile;
    return;
  }
  DrawProgressDot(g);
}

}  // namespace morvant
