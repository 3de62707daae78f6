// SPDX-License-Identifier: GPL-3.0-or-later
// A recording names its program as DOS did, however Windows started it: one made in the
// window must replay from another folder, and in the Linux runner.
#include <gtest/gtest.h>

#include "platform/record/session.h"

namespace platform::record {
namespace {

TEST(WindowsProgramName, IsTheDosNameWhateverPathStartedIt) {
  const struct {
    const char* started;
    const char* dos;
  } cases[] = {
      {"Z:\\TMP\\U\\MORVANT-1.0.0-WIN64\\MORVANT.EXE", "MORVANT"},
      {"C:\\Games\\morvant\\install.exe", "INSTALL"},
      {"C:/Games/morvant/Morvant.exe", "MORVANT"},
      {"MORVANT.EXE", "MORVANT"},
      {"C:\\Games\\MORVANT.OVL", "MORVANT.OVL"},
      {"..\\MORVANT.SUP", "MORVANT.SUP"},
      {"MORVANT", "MORVANT"},
      {"C:\\Games\\.EXE", ".EXE"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgramName(c.started), c.dos) << c.started;
}

}  // namespace
}  // namespace platform::record
