// SPDX-License-Identifier: GPL-3.0-or-later
// morvant-headless: one program on the test backend, driven by a script.
#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/timer.h"

namespace platform {
class Platform;
}

namespace platform::headless {

struct RunOptions {
  std::string program = "game";
  std::string dir;         // the program's current directory; empty: the runner's
  std::string scriptPath;  // empty: no statements
  double clock = 8 * 3600.0;
  Date date;
  bool mouse = true;
  double limitSeconds = 86400;
  std::string recordPath;  // --record: the run's recording is written here
  std::string replayPath;  // --replay: the run answers from this recording
  std::optional<uint64_t> at;  // --at: the idle point where the script takes over
  bool anyBuild = false;       // --any-build: a recording of another build is played too
};

// The runner's name of the program a recording was made of ("game", "launcher",
// "install"); nullopt and `error` set when the recording cannot be read.
std::optional<std::string> RecordedProgram(const std::string& path, std::string& error);

// The command line (without argv[0]); nullopt and `error` set when it is not understood.
std::optional<RunOptions> ParseCommandLine(const std::vector<std::string>& args,
                                           std::string& error);

using Program = std::function<int(Platform&)>;

// Reads and parses the script, enters the directory, runs the program until it ends, the
// script runs out or the limit passes, prints "= exit N" or "= running", and goes back to
// the directory it started in. Returns the runner's status: 0, or 2 when the script (or
// the directory) cannot be used. `font` is the game's font for `read`.
int RunHeadless(const RunOptions& options, const Program& program, const uint8_t* font,
                std::ostream& out, std::ostream& err);

}  // namespace platform::headless
