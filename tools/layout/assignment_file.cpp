// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/layout/assignment_file.h"

#include <cmath>
#include <cstdio>

namespace morvant::layout {
namespace {

// Writes car movements as 36-byte text records, reads their fields back by column, and replays the
// random draw over them. BuildAssignmentRecords formats its records through MakeRecord, and the
// field readers pick bytes out at fixed places, so the format string and their indexes must change
// together. JoinRecords and SplitRecords convert between the record list and the bytes of the
// file. SimulateDraw uses the same readers and its own seeded generator, so equal arguments give
// an equal result.
const char* CarType(int digit) {
  static const char* kTypes[9] = {"",       "BOX",  "CV HOP", "GON", "FLAT",
                                  "HOPPER", "TANK", "BOX",    "BOX"};
  return digit >= 1 && digit <= 8 ? kTypes[digit] : "";
}

MisRecord MakeRecord(const char* verb, int digit, const std::string& place, int sortKey, int seg) {
  char text[64];
  // Each text field has a width equal to its precision, which pads short text and cuts long text,
  // so the columns stay fixed. A through car of digit 1 gives "XFER CAR 1 BOX    EAST YD  9-9 000"
  // and the line end, 36 bytes in all. A sort key of 100 or more would push the segment out of its
  // columns.
  std::snprintf(text, sizeof text, "%-9.9s%d %-6.6s %-8.8s %d-%d %03d\r\n", verb, digit,
                CarType(digit), place.c_str(), sortKey / 10, sortKey % 10, seg);
  MisRecord r;
  for (int i = 0; i < 36; ++i) r[i] = text[i];
  return r;
}

int Digit(char c) {
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

// A small portable generator so that every build replays the same draws.
struct Lcg {
  uint32_t state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    // The low 8 bits, the least random ones in such a generator, are dropped; the other 24 give a
    // value from 0 up to but not including 1.
    return (state >> 8) / 16777216.0;
  }
};

}  // namespace

std::vector<MisRecord> BuildAssignmentRecords(const LayoutSource& src,
                                              std::vector<std::string>& errors) {
  std::vector<MisRecord> base;
  for (const IndustryDef& d : src.industries) {
    if (d.sortKey < 10 || d.sortKey > 89)
      errors.push_back(src.path + ":" + std::to_string(d.srcLine) + ": sort key " +
                       std::to_string(d.sortKey) + " is outside 10..89");
    for (int spot : d.spots)
      for (int car : d.cars) {
        if (car < 1 || car > 8)
          errors.push_back(src.path + ":" + std::to_string(d.srcLine) + ": car digit " +
                           std::to_string(car) + " is outside 1..8");
        base.push_back(MakeRecord("SET OUT", car, d.listName, d.sortKey, spot));
        base.push_back(MakeRecord("PICK UP", car, d.listName, d.sortKey, spot));
      }
  }
  for (int k = 0; k < src.throughCars; ++k)
    for (int car = 1; car <= 8; ++car)
      base.push_back(MakeRecord("XFER CAR", car, "EAST YD", 99, 0));
  // This return also protects the modulo below, which would divide by zero on an empty list.
  if (base.empty()) {
    errors.push_back(src.path + ": no car movements (no industries and no through cars)");
    return base;
  }
  if (static_cast<int>(base.size()) > kDrawnRecords)
    errors.push_back(src.path + ": " + std::to_string(base.size()) +
                     " car movements, but the game draws from the first 200 only");
  std::vector<MisRecord> out;
  // With 80 movements the result holds them twice and then the first 40 again.
  for (size_t i = 0; static_cast<int>(out.size()) < kDrawnRecords; ++i)
    out.push_back(base[i % base.size()]);
  return out;
}

std::string JoinRecords(const std::vector<MisRecord>& records) {
  std::string out;
  for (const MisRecord& r : records) out.append(r.data(), r.size());
  return out;
}

std::vector<MisRecord> SplitRecords(const std::string& bytes, std::vector<std::string>& errors) {
  std::vector<MisRecord> out;
  // A remainder is reported, yet the whole records before it are still returned: 100 bytes give
  // two records.
  if (bytes.size() % 36 != 0)
    errors.push_back("assignment file: " + std::to_string(bytes.size()) +
                     " bytes is not a whole number of 36-byte records");
  for (size_t i = 0; i + 36 <= bytes.size(); i += 36) {
    MisRecord r;
    for (int k = 0; k < 36; ++k) r[k] = bytes[i + k];
    out.push_back(r);
  }
  return out;
}

char RecordCode(const MisRecord& r) {
  return r[0];
}
int RecordVehicle(const MisRecord& r) {
  return Digit(r[9]);
}
int RecordSortKey(const MisRecord& r) {
  return Digit(r[27]) * 10 + Digit(r[29]);
}
int RecordSegment(const MisRecord& r) {
  return Digit(r[31]) * 100 + Digit(r[32]) * 10 + Digit(r[33]);
}

DrawResult SimulateDraw(const std::vector<MisRecord>& records, int maxCars, uint32_t seed,
                        int attemptBound) {
  Lcg rng{seed};
  DrawResult result;
  // With maxCars 8 the rounding gives 1..9, and 9 is cut back to 8. The arrays below end at index
  // 10, so maxCars must not exceed 10.
  int carCount = static_cast<int>(std::nearbyint(rng.Next() * maxCars + 1));
  if (carCount > maxCars) carCount = maxCars;
  int yardSlotNext = 1, returnCount = 1;
  const int yardLimit = 5, returnLimit = 4;
  int listVehicle[11] = {}, vehStart[11] = {}, vehDest[11] = {};
  const int yardPlaces[6] = {0, 1, 14, 5, 18, 9};
  for (int n = 1; n <= carCount; ++n) {
    for (;;) {
      // Four set-outs and three pick-ups bring the counters to 5 and 4, so the draw ends there
      // with seven cars even if carCount is eight.
      if (yardSlotNext >= yardLimit && returnCount >= returnLimit) {
        result.cars = n - 1;
        return result;
      }
      if (++result.attempts > attemptBound) {
        result.attempts = -1;
        return result;
      }
      // Record numbers start at 1. Rounding can also yield 0, which is drawn again but still
      // counts as an attempt.
      int r = static_cast<int>(std::nearbyint(rng.Next() * kDrawnRecords));
      if (r == 0) continue;
      if (r > static_cast<int>(records.size())) continue;
      const MisRecord& rec = records[r - 1];
      int v = RecordVehicle(rec);
      if (v < 1 || v > 8) continue;
      int k = 1;
      bool repeated = false;
      // Filled entries stand at the front without gaps, so reaching a zero proves that this
      // vehicle is not listed yet.
      for (; k <= carCount; ++k) {
        if (listVehicle[k] == v) repeated = true;
        if (listVehicle[k] == v || listVehicle[k] == 0) break;
      }
      if (repeated) continue;
      listVehicle[k] = v;
      char code = RecordCode(rec);
      auto reject = [&] {
        listVehicle[k] = 0;
        vehStart[v] = 0;
        vehDest[v] = 0;
      };
      if (code != 'P' && yardSlotNext > yardLimit) {
        reject();
        continue;
      }
      if (code != 'S' && returnCount > returnLimit) {
        reject();
        continue;
      }
      if (code != 'P') {
        vehStart[v] = yardPlaces[yardSlotNext++];
      } else {
        int s = RecordSegment(rec);
        bool taken = false;
        for (int u = 1; u <= 8; ++u) taken |= vehStart[u] == s;
        if (taken) {
          reject();
          continue;
        }
        vehStart[v] = s;
      }
      if (code != 'S') {
        vehDest[v] = 999;
        ++returnCount;
      } else {
        int d = RecordSegment(rec);
        bool taken = false;
        for (int u = 1; u <= 8; ++u) taken |= vehDest[u] == d;
        if (taken) {
          // reject does not touch the yard counter, so the place taken above must be handed back
          // here.
          --yardSlotNext;
          reject();
          continue;
        }
        vehDest[v] = d;
      }
      break;
    }
  }
  result.cars = carCount;
  return result;
}

}  // namespace morvant::layout
