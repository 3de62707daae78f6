// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/launcher/scratch_dir.h"

namespace platform {
namespace {

using morvant::testing::ScratchDir;

// Starts small shell scripts through StartProcess and checks both parts of the result: whether the
// child started, and its exit code or the DOS error. The scripts and the environment variable must
// be in place before the table is run.
TEST(StartProcess, GivesTheExitCodeOrTheDosErrorOfAFailedStart) {
  ScratchDir dir;
  ScratchDir::Write("ENDS7", "#!/bin/sh\nexit 7\n", true);
  ScratchDir::Write("ENDS300", "#!/bin/sh\nexit 300\n", true);  // DOS keeps the low byte
  // Ended by signal 15, the script is expected to give 128 + 15 = 143.
  ScratchDir::Write("KILLED", "#!/bin/sh\nkill -TERM $$\n", true);
  ScratchDir::Write("ARGS", "#!/bin/sh\nexit $#\n", true);
  ScratchDir::Write("ENVIRON", "#!/bin/sh\n[ \"$MORVANT_PROBE\" = yes ] && exit 9\nexit 1\n", true);
  // Asked for below as MIXED.CASE, so the name has to be found whatever its case.
  ScratchDir::Write("Mixed.Case", "#!/bin/sh\nexit 4\n", true);
  ScratchDir::Write("PLAIN", "#!/bin/sh\nexit 0\n", false);
  // Split in two because "\x7fE" would be read as one longer hex escape.
  ScratchDir::Write("NOHEAD",
                    "\x7f"
                    "ELF garbage",
                    true);
  ::setenv("MORVANT_PROBE", "yes", 1);
  struct Case {
    const char* name;
    ChildResult result;
  };
  const Case cases[] = {
      {"ENDS7", {true, 7}},
      {"ENDS300", {true, 300 & 0xFF}},
      {"KILLED", {true, 128 + 15}},
      {"ARGS", {true, 0}},
      {"ENVIRON", {true, 9}},
      {"MIXED.CASE", {true, 4}},
      {"MISSING", {false, dos_error::kFileNotFound}},
      {"PLAIN", {false, dos_error::kAccessDenied}},
      {"NOHEAD", {false, dos_error::kBadFormat}},
      {"../ENDS7", {false, dos_error::kPathNotFound}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChildResult r = StartProcess(c.name);
    EXPECT_EQ(r.started, c.result.started);
    EXPECT_EQ(r.code, c.result.code);
  }
  ::unsetenv("MORVANT_PROBE");
}

}  // namespace
}  // namespace platform
