// SPDX-License-Identifier: GPL-3.0-or-later
// The assignment file: record layout as the game reads it, and the draw ending quickly.
#include <gtest/gtest.h>

#include <set>

#include "tools/layout/tests/layout_fixture.h"

namespace morvant::layout {
namespace {

using testing::Joined;
using testing::ShippedSource;

std::vector<MisRecord> ShippedRecords() {
  std::vector<std::string> errors;
  LayoutSource src = ParseLayoutSource(ShippedSource(), "shipped", errors);
  std::vector<MisRecord> records = BuildAssignmentRecords(src, errors);
  EXPECT_TRUE(errors.empty()) << Joined(errors);
  return records;
}

TEST(AssignmentFile, RecordsCarryTheFieldsAtTheirPositions) {
  const char* text = R"(
track spur 1-9 10 100 L9
industry 24 "OIL DEALER" "OIL" spots 3 7 cars 6 box 0 0 8 8 10
through 1
)";
  std::vector<std::string> errors;
  LayoutSource src = ParseLayoutSource(text, "t", errors);
  std::vector<MisRecord> records = BuildAssignmentRecords(src, errors);
  ASSERT_TRUE(errors.empty()) << Joined(errors);
  ASSERT_EQ(records.size(), 200u);
  const MisRecord& r = records[0];
  EXPECT_EQ(std::string(r.data(), 34), "SET OUT  6 TANK   OIL      2-4 003");
  EXPECT_EQ(RecordCode(records[1]), 'P');
  EXPECT_EQ(RecordSegment(records[3]), 7);
  EXPECT_EQ(RecordSortKey(r), 24);
  // Through cars follow the industries, one per car digit, and are bound for the yard.
  EXPECT_EQ(RecordCode(records[4]), 'X');
  EXPECT_EQ(RecordVehicle(records[11]), 8);
  EXPECT_EQ(RecordSortKey(records[11]), 99);
  // The 12 distinct records repeat in order to fill the 200 the game draws from.
  EXPECT_EQ(std::string(records[12].data(), 36), std::string(records[0].data(), 36));
}

TEST(AssignmentFile, ShippedRecordsMatchTheCarTypesAndEveryCarIsOffered) {
  std::vector<MisRecord> records = ShippedRecords();
  ASSERT_GE(records.size(), 200u);
  std::set<std::pair<int, char>> offered;
  for (const MisRecord& r : records) {
    offered.insert({RecordVehicle(r), RecordCode(r)});
    std::string text(r.data(), 30);
    // The tank car only ever goes to the oil dealer; hoppers carry the hopper name.
    if (RecordVehicle(r) == 6 && RecordCode(r) != 'X') {
      EXPECT_NE(text.find("CITY OIL"), std::string::npos) << text;
    }
    if (RecordVehicle(r) == 2) {
      EXPECT_NE(text.find("CV HOP"), std::string::npos) << text;
    }
  }
  for (int v = 1; v <= 8; ++v)
    for (char code : {'P', 'S', 'X'}) {
      EXPECT_TRUE(offered.count({v, code})) << v << code;
    }
}

TEST(AssignmentFile, DrawAlwaysEndsQuicklyForEveryCarCount) {
  std::vector<MisRecord> records = ShippedRecords();
  int worst = 0;
  for (int maxCars = 1; maxCars <= 8; ++maxCars) {
    int most = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
      DrawResult d = SimulateDraw(records, maxCars, seed * 2654435761u, 5000);
      ASSERT_GE(d.attempts, 0) << "maxCars " << maxCars << " seed " << seed;
      ASSERT_GE(d.cars, 1);
      ASSERT_LE(d.cars, maxCars);
      if (maxCars == 1) {
        ASSERT_EQ(d.cars, 1);
      }
      most = std::max(most, d.attempts);
    }
    worst = std::max(worst, most);
  }
  EXPECT_LT(worst, 1000) << "the slowest draw took " << worst << " attempts";
}

TEST(AssignmentFile, DrawBoundCatchesAFileThatCannotFillTheList) {
  // Only one car digit: a second car can never be found.
  const char* text =
      "track spur 1-9 10 100 L9\nindustry 24 \"OIL\" \"OIL\" spots 3 cars 6 box 0 0 8 8 10\n";
  std::vector<std::string> errors;
  LayoutSource src = ParseLayoutSource(text, "t", errors);
  std::vector<MisRecord> records = BuildAssignmentRecords(src, errors);
  bool stuck = false;
  for (uint32_t seed = 1; seed <= 50 && !stuck; ++seed)
    stuck = SimulateDraw(records, 2, seed, 2000).attempts < 0;
  EXPECT_TRUE(stuck);
}

}  // namespace
}  // namespace morvant::layout
