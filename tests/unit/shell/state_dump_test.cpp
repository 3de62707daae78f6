// SPDX-License-Identifier: GPL-3.0-or-later
// The state's checksum covers what its dump covers: a change to an item of any part of
// the state, a number, a table cell or a string, changes both.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/game.h"
#include "game/shell/state_dump.h"
#include "support/test_host.h"

namespace morvant {
namespace {

TEST(StateDump, TheChecksumChangesWithEveryPartOfTheDump) {
  const struct {
    const char* what;
    std::function<void(Game&)> change;
  } cases[] = {
      {"a shared number", [](Game& g) { g.s.creditPoints += 1; }},
      {"a shared table cell", [](Game& g) { g.s.segX[3] += 1; }},
      {"a shared string", [](Game& g) { g.s.msgText += "\xe9"; }},
      {"the shell's", [](Game& g) { g.shell.menuChoice += 1; }},
      {"the operations'", [](Game& g) { g.ops.ptrX += 1; }},
      {"the input's", [](Game& g) { g.input.highlightIndex += 1; }},
  };
  for (const auto& c : cases) {
    testing::TestGame t;
    const std::string dump = DumpState(t.g()).dump();
    const uint32_t sum = StateChecksum(t.g());
    EXPECT_EQ(StateChecksum(t.g()), sum) << c.what;
    c.change(t.g());
    EXPECT_NE(DumpState(t.g()).dump(), dump) << c.what;
    EXPECT_NE(StateChecksum(t.g()), sum) << c.what;
  }
}

}  // namespace
}  // namespace morvant
