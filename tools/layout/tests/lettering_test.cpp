// SPDX-License-Identifier: GPL-3.0-or-later
// The names on the schematic: drawn where the check looks for them, and refused when
// anything the game can draw there would cover one.
#include <gtest/gtest.h>

#include "tools/layout/lettering.h"
#include "tools/layout/lettering_check.h"
#include "tools/layout/tests/layout_fixture.h"

namespace morvant::layout {
namespace {

using testing::Joined;

// Each name of the shipped picture stands whole at its place: every glyph pixel in the
// name's colour, every other pixel of its cells in another.
TEST(Lettering, EveryNameIsDrawnWholeWhereTheCheckLooks) {
  testing::Compiled c = testing::Compile(testing::ShippedSource());
  ASSERT_TRUE(c.errors.empty()) << Joined(c.errors);
  TrackTables t = c.files.tables;
  Canvas picture = DrawSchematic(c.src, t);
  const std::vector<Lettering> names = SchematicLettering(c.src, t);
  ASSERT_FALSE(names.empty());
  for (const Lettering& l : names) {
    SCOPED_TRACE(l.text);
    Canvas alone(kSchematicWidth, kSchematicHeight, 0xff);
    DrawText(alone, l.x, l.y, l.text, l.colour);
    int wrong = 0;
    for (int y = l.y; y < l.y + kGlyphHeight; ++y)
      for (int x = l.x; x < l.x + l.Width(); ++x)
        wrong += (alone.Get(x, y) == l.colour) != (picture.Get(x, y) == l.colour);
    EXPECT_EQ(wrong, 0) << "at " << l.x << "," << l.y;
  }
}

TEST(Lettering, ABumpIsTheOnlyCarThatReachesNearTheBumper) {
  std::vector<std::string> faults =
      testing::CheckText(testing::Edited("label 232 ", "label 304 85 15 \"X\""));
  ASSERT_FALSE(faults.empty());
  for (const std::string& f : faults) EXPECT_NE(f.find("bumped car"), std::string::npos) << f;
}

TEST(Lettering, ForeignNamesGoUnderTheTrackOrOverItAndPlatformNamesWhereTold) {
  std::vector<std::string> errors;
  LayoutSource src = ParseLayoutSource(
      "track m 1-9 100 100 L9\nforeign 9 \"UNDER RY\"\ntrack n 10-18 100 40 L9\n"
      "foreign 18 \"OVER RY\" above\nplatform 800 150 40 4 \"STOP\" name 700 160\n",
      "names", errors);
  TrackTables t = BuildTables(src, errors);
  ASSERT_TRUE(errors.empty()) << Joined(errors);
  std::vector<Lettering> names = SchematicLettering(src, t);
  ASSERT_EQ(names.size(), 3u);
  // Level cars reach 7 lines under their track line and 8 over it; a line is 2 high.
  EXPECT_EQ(names[0].text, "STOP");
  EXPECT_EQ(names[0].x, 700);
  EXPECT_EQ(names[0].y, 160);
  EXPECT_EQ(names[1].text, "UNDER RY");
  EXPECT_EQ(names[1].y, 100 + 10);
  EXPECT_EQ(names[2].text, "OVER RY");
  EXPECT_EQ(names[2].y + kGlyphHeight, 40 - 10);
  EXPECT_EQ(names[1].x + names[1].Width(), 116 * 8 + 24 + 40);
  std::vector<std::string> faults;
  CheckLettering(src, t, faults);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

}  // namespace
}  // namespace morvant::layout
