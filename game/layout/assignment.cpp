// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/layout/assignment.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/exit_codes.h"
#include "game/layout/layout_roles.h"
#include "game/numbers.h"

namespace morvant {

namespace {

constexpr const char* kMisFile = "MORVANT.MIS";
constexpr size_t kRecordBytes = 36;
constexpr size_t kTextBytes = 34;  // the last two bytes of a record are never read

constexpr int kMaxCars = 8;
constexpr int kYardLimit = 5;    // cars that may start in the yard
constexpr int kReturnLimit = 4;  // cars that may be sent back to the yard
// Where yard cars stand at set-up, taken in this order (element 0 unused).
constexpr std::array<int16_t, kYardLimit + 1> kYardPlaces{0, 1, 14, 5, 18, 9};

// A file in which no acceptable movement is left for a line would keep the draw going
// for ever. Each of the 200 records comes up with a chance of at least 1 in 400 per
// attempt, so after this many attempts a usable record is missed with a chance below
// 1 in 10^10; reaching the bound means the file has none to offer. The draw then ends
// with the cars it has, and a draw without any car is the file's fault (code 12).
constexpr int kMaxAttemptsPerLine = 10000;

// The text of a record where the file holds it whole.
std::optional<std::string_view> RecordView(const std::vector<uint8_t>& file, int record) {
  if (record < 1) return std::nullopt;
  const size_t start = static_cast<size_t>(record - 1) * kRecordBytes;
  if (start + kTextBytes > file.size()) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(file.data()) + start, kTextBytes);
}

std::optional<std::string> RecordText(const std::vector<uint8_t>& file, int record) {
  const auto text = RecordView(file, record);
  if (!text) return std::nullopt;
  return std::string(*text);
}

// What the draw reads from a record: the work code at position 1, the vehicle digit at
// 10, the sort key from the digits at 28 and 30, and the industry segment at 32..34.
struct Movement {
  char code;
  int vehicle;
  int16_t sortKey;
  int segment;  // 0 when the field holds no segment (or more than 16 bits)
};

int FieldValue(std::string_view field) {
  return DecimalValue(field).value_or(0);
}

Movement ReadMovement(std::string_view text) {
  const char sortDigits[] = {text[27], text[29]};
  return Movement{text[0], FieldValue(text.substr(9, 1)),
                  static_cast<int16_t>(FieldValue(std::string_view(sortDigits, 2))),
                  FieldValue(text.substr(31, 3))};
}

// The movements of the records the draw comes to, each read from the file once: a file
// with little or nothing usable in it has the same few records tried thousands of times.
class Movements {
 public:
  // The draw asks for records 1..records at most.
  Movements(const std::vector<uint8_t>& file, int records)
      : file_(file),
        whole_(file.size() < kTextBytes ? 0 : (file.size() - kTextBytes) / kRecordBytes + 1),
        read_(std::min<size_t>(whole_, std::max(records, 0)) + 1) {}
  // nullptr when the file does not hold record r whole.
  const Movement* Get(int r) {
    if (r < 1 || static_cast<size_t>(r) > whole_) return nullptr;
    if (static_cast<size_t>(r) >= read_.size()) read_.resize(r + 1);
    std::optional<Movement>& movement = read_[r];
    if (!movement) movement = ReadMovement(*RecordView(file_, r));
    return &*movement;
  }
  const std::vector<uint8_t>& file() const { return file_; }

 private:
  const std::vector<uint8_t>& file_;
  size_t whole_;                               // the records the file holds whole
  std::vector<std::optional<Movement>> read_;  // by record number
};

int16_t ChooseCarCount(Game& g) {
  const int maxCars = g.s.maxCars;
  const int drawn = static_cast<int>(RoundHalfEven(g.p.random.Next() * maxCars + 1));
  return static_cast<int16_t>(std::clamp(std::min(drawn, maxCars), 0, kMaxCars));
}

void ClearVehicles(SharedState& s) {
  for (int v = 1; v <= kMaxVehicles; ++v) {
    s.vehSegment[v] = s.listVehicle[v] = s.vehStart[v] = s.vehDest[v] = 0;
    s.listRecord[v] = s.vehDone[v] = s.vehListY[v] = 0;
    s.vehKind[v] = "N";
  }
}

// Puts vehicle v on the first free line; 0 when it already has a line.
int TakeLine(SharedState& s, int v) {
  for (int k = 1; k <= s.carCount; ++k) {
    if (s.listVehicle[k] == v) return 0;
    if (s.listVehicle[k] == 0) {
      s.listVehicle[k] = static_cast<int16_t>(v);
      return k;
    }
  }
  return 0;
}

// An industry segment serves one car at a time: it must lie on the layout and not yet be
// the start (or destination) of another car.
bool IndustryFree(const SharedState& s, int segment, const Table<kMaxVehicles>& used) {
  if (Seg(s, segment) == 0) return false;
  for (int v = 1; v <= kMaxCars; ++v) {
    if (used[v] == segment) return false;
  }
  return true;
}

// Gives car v its start and destination; false when the movement does not fit. A yard
// place taken for a set-out whose industry is already served is given back.
bool PlaceCar(SharedState& s, int v, const Movement& m, int& returnCount) {
  const bool pickUp = m.code == 'P', setOut = m.code == 'S';
  if (!pickUp && s.yardSlotNext > kYardLimit) return false;
  if (!setOut && returnCount > kReturnLimit) return false;
  if (pickUp) {
    if (!IndustryFree(s, m.segment, s.vehStart)) return false;
    s.vehStart[v] = static_cast<int16_t>(m.segment);
  } else {
    s.vehStart[v] = kYardPlaces[s.yardSlotNext++];
  }
  if (!setOut) {
    s.vehDest[v] = roles::kBackToYard;
    ++returnCount;
  } else if (IndustryFree(s, m.segment, s.vehDest)) {
    s.vehDest[v] = static_cast<int16_t>(m.segment);
  } else {
    --s.yardSlotNext;
    return false;
  }
  return true;
}

void RejectCar(SharedState& s, int line, int v) {
  s.listVehicle[line] = 0;
  s.vehStart[v] = s.vehDest[v] = 0;
  s.vehKind[v] = "N";
}

// One attempt for line n with record r; true when the car is taken. A vehicle digit
// other than 1..8 names no freight car and is passed over.
bool TryMovement(SharedState& s, int n, int r, const Movement& m, int& returnCount) {
  const int v = m.vehicle;
  if (v < 1 || v > kMaxCars) return false;
  const int line = TakeLine(s, v);
  if (line == 0) return false;
  s.vehKind[v] = std::string(1, m.code);
  if (!PlaceCar(s, v, m, returnCount)) {
    RejectCar(s, line, v);
    return false;
  }
  s.listSortKey[n] = m.sortKey;
  s.listRecord[n] = static_cast<int16_t>(r);
  return true;
}

enum class LineResult { Accepted, DrawEnds, FileFault };

// The attempts for line n; `lastRead` is left at the last record read whole.
LineResult TryRecords(Game& g, Movements& movements, int n, int& returnCount, int& lastRead) {
  SharedState& s = g.s;
  for (int attempt = 0; attempt < kMaxAttemptsPerLine; ++attempt) {
    // Four yard cars and three returns leave no room for a fifth of either kind.
    if (s.yardSlotNext >= kYardLimit && returnCount >= kReturnLimit) return LineResult::DrawEnds;
    const int r = static_cast<int>(RoundHalfEven(g.p.random.Next() * s.misRecordCount));
    if (r == 0) continue;
    const Movement* m = movements.Get(r);
    if (m == nullptr) return LineResult::FileFault;
    lastRead = r;
    if (TryMovement(s, n, r, *m, returnCount)) return LineResult::Accepted;
  }
  return n > 1 ? LineResult::DrawEnds : LineResult::FileFault;
}

// The record buffer is left holding the last record read, as after reading each in turn.
LineResult DrawLine(Game& g, Movements& movements, int n, int& returnCount) {
  int lastRead = 0;
  const LineResult result = TryRecords(g, movements, n, returnCount, lastRead);
  if (lastRead != 0) g.s.msgText = *RecordText(movements.file(), lastRead);
  return result;
}

}  // namespace

void DrawAssignment(Game& g) {
  SharedState& s = g.s;
  s.carCount = ChooseCarCount(g);
  s.yardSlotNext = 1;
  int returnCount = 1;
  ClearVehicles(s);

  const auto file = g.p.files.Read(kMisFile);
  if (!file) {
    s.exitCode = exit_code::kBadAssignmentFile;
    return;
  }
  Movements movements(*file, s.misRecordCount);
  for (int n = 1; n <= s.carCount; ++n) {
    const LineResult result = DrawLine(g, movements, n, returnCount);
    if (result == LineResult::FileFault) {
      s.exitCode = exit_code::kBadAssignmentFile;
      return;
    }
    if (result == LineResult::DrawEnds) {
      s.carCount = static_cast<int16_t>(n - 1);
      return;
    }
  }
}

std::optional<std::string> ReadMisRecord(Game& g, int record) {
  const auto file = g.p.files.Read(kMisFile);
  if (!file) return std::nullopt;
  auto text = RecordText(*file, record);
  if (text) g.s.msgText = *text;
  return text;
}

}  // namespace morvant
