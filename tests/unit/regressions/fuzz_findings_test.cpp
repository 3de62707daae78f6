// SPDX-License-Identifier: GPL-3.0-or-later
// Inputs the fuzzers found faults with, kept as they were found. Each must now be read
// the sound way; the sanitizer build shows the fault itself should it come back.
#include <gtest/gtest.h>

#include <string>

#include "game/devices/pictures.h"
#include "platform/headless/script.h"
#include "support/scratch_game.h"

namespace morvant {
namespace {

using Regression = testkit::ScratchGame;

// An empty picture file has no data to copy from: the buffers keep what they held.
TEST_F(Regression, EmptyPictureFileLeavesTheBuffersAlone) {
  for (auto& buffer : g.dev.pictureBuffer) buffer.assign(buffer.size(), 0x3C);
  const auto before = g.dev.pictureBuffer;
  WriteFile("MORVANT.PS1", "");
  PictureOp(g, 1, 1, 0);
  EXPECT_EQ(g.dev.pictureBuffer, before);
}

// The word split skips form feeds and vertical tabs, so a line of nothing else is blank;
// it was once taken for a statement and its missing name read past the words.
TEST(ScriptRegression, FormFeedsAndVerticalTabsAreBlanks) {
  using platform::headless::ParseScript;
  using Kind = platform::headless::Statement::Kind;
  // The input as the fuzzer found it: form feeds, then a comment with stray bytes.
  const std::string found = std::string(35, '\f') + std::string("# a msap%u\xfd\x7f\0\0tc", 16);
  EXPECT_TRUE(ParseScript(found).empty());
  EXPECT_TRUE(ParseScript("\v\f \t\r\n").empty());
  const auto statements = ParseScript("\f key Right\v\nup");
  ASSERT_EQ(statements.size(), 2u);
  EXPECT_EQ(statements[0].kind, Kind::Key);
  EXPECT_EQ(statements[1].kind, Kind::Up);
  EXPECT_EQ(statements[1].line, 2);
}

}  // namespace
}  // namespace morvant
