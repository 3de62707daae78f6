// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/layout/assignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/scratch_game.h"

namespace morvant {
namespace {

constexpr int kRecords = 200;
const int16_t kYardPlaces[] = {1, 14, 5, 18, 9};

// One 36-byte record: work code at 1, vehicle digit at 10, sort key digits at 28 and 30,
// segment at 32..34, line end in the two bytes never read.
std::string Record(char code, char vehicle, int sortKey, const std::string& segment) {
  std::string r = std::string(1, code) + " CAR " + vehicle + "  " + vehicle + " FROM TRACK";
  r.resize(34, ' ');
  r[27] = static_cast<char>('0' + sortKey / 10 % 10);
  r[28] = '-';
  r[29] = static_cast<char>('0' + sortKey % 10);
  r.replace(31, 3, (segment + "   ").substr(0, 3));
  return r + "\r\n";
}

// A file of 200 records, record r (1-based) made by `make`.
std::string MisFile(const std::function<std::string(int)>& make) {
  std::string file;
  for (int r = 1; r <= kRecords; ++r) file += make(r);
  return file;
}

char Digit(int v) {
  return static_cast<char>('0' + v);
}
std::string Seg(int s) {
  return std::to_string(s);
}

class Draw : public testkit::ScratchGame {
 protected:
  void SetUp() override {
    ScratchGame::SetUp();
    g.s.maxCars = 8;
    g.s.misRecordCount = 200;
    g.s.segmentCount = 400;
  }
  // Seeds the generator so that the draw asks for `cars` lines; `nth` picks one of the
  // seeds that do.
  void SeedForCars(int cars, int nth = 0) {
    for (int seed = 0; seed < 100000; ++seed) {
      platform::Random probe;
      probe.Seed(seed);
      if (std::nearbyint(probe.Next() * g.s.maxCars + 1) == cars && nth-- == 0) {
        g.p.random.Seed(seed);
        return;
      }
    }
    FAIL() << "no seed asks for " << cars << " cars";
  }
  void DrawFrom(const std::string& file) {
    WriteFile("MORVANT.MIS", file);
    DrawAssignment(g);
  }
  std::vector<int> Starts() const {
    std::vector<int> starts;
    for (int k = 1; k <= g.s.carCount; ++k) starts.push_back(g.s.vehStart[g.s.listVehicle[k]]);
    return starts;
  }
};

// A realistic mix: every code, vehicles 1..8, industries shared between records so that
// clashes happen, and records the draw must pass over (vehicle 0 or 9, no segment, a
// segment off the layout).
std::string MixedFile() {
  return MisFile([](int r) {
    const char codes[] = {'P', 'S', 'X', 'S', 'P', 'Q'};
    const char code = codes[r % 6];
    if (r % 17 == 0) return Record(code, '9', r % 100, Seg(100 + r % 5));
    if (r % 19 == 0) return Record(code, '0', r % 100, Seg(100 + r % 5));
    if (r % 23 == 0) return Record('P', Digit(1 + r % 8), r % 100, "   ");
    if (r % 29 == 0) return Record('S', Digit(1 + r % 8), r % 100, Seg(401));
    return Record(code, Digit(1 + r % 8), r % 100, Seg(100 + r % 5));
  });
}

// The rules of the draw, checked on its result.
void CheckDraw(const SharedState& s, const std::string& file, int seed) {
  SCOPED_TRACE(seed);
  ASSERT_EQ(s.exitCode, 0);
  ASSERT_GE(s.carCount, 1);
  ASSERT_LE(s.carCount, s.maxCars);
  std::set<int> vehicles, pickUpStarts, setOutDests;
  int yardCars = 0, returns = 0;
  for (int k = 1; k <= s.carCount; ++k) {
    const int v = s.listVehicle[k], r = s.listRecord[k];
    ASSERT_TRUE(v >= 1 && v <= 8) << k;
    EXPECT_TRUE(vehicles.insert(v).second) << "vehicle " << v << " twice";
    ASSERT_TRUE(r >= 1 && r <= kRecords);
    const std::string rec = file.substr((r - 1) * 36, 34);
    EXPECT_EQ(rec[9], Digit(v));
    EXPECT_EQ(s.vehKind[v], rec.substr(0, 1));
    EXPECT_EQ(s.listSortKey[k], (rec[27] - '0') * 10 + (rec[29] - '0'));
    const int segment = std::stoi(rec.substr(31, 3));
    if (rec[0] == 'P') {
      EXPECT_EQ(s.vehStart[v], segment);
      EXPECT_TRUE(pickUpStarts.insert(segment).second) << "two cars start on " << segment;
    } else {
      ASSERT_LT(yardCars, 5);
      EXPECT_EQ(s.vehStart[v], kYardPlaces[yardCars++]);
    }
    if (rec[0] == 'S') {
      EXPECT_EQ(s.vehDest[v], segment);
      EXPECT_TRUE(setOutDests.insert(segment).second) << "two cars go to " << segment;
    } else {
      EXPECT_EQ(s.vehDest[v], 999);
      ++returns;
    }
  }
  EXPECT_LE(returns, 4);
  EXPECT_EQ(s.yardSlotNext, yardCars + 1);
  for (int k = s.carCount + 1; k <= 10; ++k) {
    EXPECT_EQ(s.listVehicle[k], 0);
    EXPECT_EQ(s.listRecord[k], 0);
  }
  for (int v = 1; v <= 10; ++v) {
    if (vehicles.count(v)) continue;
    EXPECT_EQ(s.vehKind[v], "N") << v;
    EXPECT_EQ(s.vehStart[v], 0) << v;
    EXPECT_EQ(s.vehDest[v], 0) << v;
  }
}

TEST_F(Draw, EveryDrawKeepsTheRules) {
  const std::string file = MixedFile();
  WriteFile("MORVANT.MIS", file);
  std::set<int> counts;
  for (int seed = 1; seed <= 300; ++seed) {
    g.s.vehDone[3] = 1;
    g.s.vehSegment[4] = 77;
    g.p.random.Seed(seed);
    DrawAssignment(g);
    CheckDraw(g.s, file, seed);
    EXPECT_EQ(g.s.vehDone[3], 0);
    EXPECT_EQ(g.s.vehSegment[4], 0);
    counts.insert(g.s.carCount);
    if (HasFatalFailure()) return;
  }
  // The seeds reach both small draws and ones cut short by the yard limits.
  EXPECT_TRUE(counts.count(1));
  EXPECT_GE(*counts.rbegin(), 6);
}

TEST_F(Draw, OneCarAtMost) {
  g.s.maxCars = 1;
  const std::string file = MixedFile();
  WriteFile("MORVANT.MIS", file);
  for (int seed = 1; seed <= 50; ++seed) {
    g.p.random.Seed(seed);
    DrawAssignment(g);
    EXPECT_EQ(g.s.carCount, 1) << seed;
    CheckDraw(g.s, file, seed);
    // The record buffer holds the last record read: the one taken.
    EXPECT_EQ(g.s.msgText, file.substr((g.s.listRecord[1] - 1) * 36, 34)) << seed;
  }
}

// Cars that both start in and return to the yard: after four of them there is room for
// neither kind, and the draw stops early.
TEST_F(Draw, FourYardReturnsEndTheDraw) {
  SeedForCars(8);
  DrawFrom(MisFile([](int r) { return Record('X', Digit(1 + r % 8), 10, "   "); }));
  EXPECT_EQ(g.s.exitCode, 0);
  EXPECT_EQ(g.s.carCount, 4);
  EXPECT_EQ(Starts(), (std::vector<int>{1, 14, 5, 18}));
  EXPECT_EQ(g.s.yardSlotNext, 5);
}

// Only set-outs: the five yard places fill in order, then every record is refused until
// the bound on attempts ends the draw with the five cars it has.
TEST_F(Draw, FiveYardPlacesThenTheBound) {
  SeedForCars(8);
  DrawFrom(MisFile([](int r) { return Record('S', Digit(1 + r % 8), 10, Seg(100 + r % 8)); }));
  EXPECT_EQ(g.s.exitCode, 0);
  EXPECT_EQ(g.s.carCount, 5);
  EXPECT_EQ(Starts(), (std::vector<int>{1, 14, 5, 18, 9}));
  EXPECT_EQ(g.s.yardSlotNext, 6);
}

// Five set-outs and three pick-ups on offer: with the yard full only the pick-ups still
// fit, and three returns with four yard cars stop the draw, so it ends with seven or eight
// cars depending on the order they come in.
TEST_F(Draw, PickUpsStillFitWhenTheYardIsFull) {
  const std::string file = MisFile([](int r) {
    const int v = 1 + r % 8;
    return Record(v <= 5 ? 'S' : 'P', Digit(v), 10, Seg(100 + v));
  });
  WriteFile("MORVANT.MIS", file);
  int fullYards = 0;
  for (int nth = 0; nth < 20; ++nth) {
    SeedForCars(8, nth);
    DrawAssignment(g);
    CheckDraw(g.s, file, nth);
    for (int v = 6; v <= 8; ++v) EXPECT_EQ(g.s.vehStart[v], 100 + v);
    if (g.s.carCount == 8) {
      EXPECT_EQ(g.s.yardSlotNext, 6);
      ++fullYards;
    } else {
      EXPECT_EQ(g.s.carCount, 7);
      EXPECT_EQ(g.s.yardSlotNext, 5);
    }
  }
  EXPECT_GT(fullYards, 0);
}

TEST_F(Draw, AnIndustryServesOneCar) {
  struct {
    char code;
    int yardSlotNext;
  } cases[] = {{'P', 1}, {'S', 2}};
  for (const auto& c : cases) {
    SeedForCars(8);
    DrawFrom(MisFile([&](int r) { return Record(c.code, Digit(1 + r % 8), 10, "250"); }));
    EXPECT_EQ(g.s.exitCode, 0) << c.code;
    EXPECT_EQ(g.s.carCount, 1) << c.code;
    // A refused set-out gives its yard place back.
    EXPECT_EQ(g.s.yardSlotNext, c.yardSlotNext) << c.code;
  }
}

TEST_F(Draw, UnusableRecordsArePassedOver) {
  // Vehicle digits that name no freight car, segments missing or off the layout, and one
  // good record (100).
  const std::string file = MisFile([](int r) {
    switch (r % 5) {
      case 0:
        return Record('X', '9', 10, "   ");
      case 1:
        return Record('X', '0', 10, "   ");
      case 2:
        return Record('P', '3', 10, "999");
      case 3:
        return Record('S', '4', 10, "ABC");
      default:
        return Record('P', ' ', 10, "120");
    }
  });
  std::string withGood = file;
  withGood.replace(99 * 36, 36, Record('S', '6', 42, "120"));
  SeedForCars(3);
  DrawFrom(withGood);
  EXPECT_EQ(g.s.exitCode, 0);
  EXPECT_EQ(g.s.carCount, 1);
  EXPECT_EQ(g.s.listVehicle[1], 6);
  EXPECT_EQ(g.s.listRecord[1], 100);
  EXPECT_EQ(g.s.listSortKey[1], 42);
  EXPECT_EQ(g.s.vehDest[6], 120);
  EXPECT_EQ(g.s.vehKind[9], "N");

  // With nothing usable at all the file is at fault, and the record buffer holds one of
  // the records tried.
  g.s.msgText.clear();
  DrawFrom(file);
  EXPECT_EQ(g.s.exitCode, 12);
  ASSERT_EQ(g.s.msgText.size(), 34u);
  EXPECT_EQ(file.find(g.s.msgText) % 36, 0u);
}

TEST_F(Draw, MissingOrEmptyFileIsCode12) {
  DrawAssignment(g);
  EXPECT_EQ(g.s.exitCode, 12);
  g.s.exitCode = 0;
  DrawFrom("");
  EXPECT_EQ(g.s.exitCode, 12);
}

TEST_F(Draw, ReadsOneRecordByNumber) {
  const std::string file = MixedFile();
  WriteFile("MORVANT.MIS", file);
  const auto text = ReadMisRecord(g, 2);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, file.substr(36, 34));
  EXPECT_EQ(g.s.msgText, *text);
  EXPECT_EQ(ReadMisRecord(g, 200), file.substr(199 * 36, 34));
  EXPECT_EQ(ReadMisRecord(g, 0), std::nullopt);
  EXPECT_EQ(ReadMisRecord(g, 201), std::nullopt);
  // The last record needs only the 34 bytes that are read.
  WriteFile("MORVANT.MIS", file.substr(0, 199 * 36 + 34));
  EXPECT_TRUE(ReadMisRecord(g, 200).has_value());
  std::remove("MORVANT.MIS");
  EXPECT_EQ(ReadMisRecord(g, 1), std::nullopt);
}

}  // namespace
}  // namespace morvant
