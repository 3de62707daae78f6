// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a recording or a replay, the same way on every backend: the heading of a new
// recording, and whether a recording may be replayed here.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/record/recording.h"

namespace platform {
class Platform;
}

namespace platform::record {

// The heading of a recording of `program` (its DOS name) made in the current directory
// into `path`; the time, date and pointing device are the recording host's to fill in.
Header NewHeader(const std::string& program, const std::string& path);

// Opens the recording at `path` and checks it whole (only a regular file is read);
// RecordingError (naming the file) when it cannot be read or is broken.
std::unique_ptr<RecordingReader> LoadRecording(const std::string& path);

// Why the recording cannot be replayed by `program` in the current directory (another
// program, another build unless `anyBuild`, other data files), as a sentence; empty when
// it can. Saved assignments that differ do not refuse it; they are noted on `notes`.
std::string Refusal(const Header& header, const std::string& program, const std::string& path,
                    bool anyBuild, std::ostream& notes);

// What a desktop program is asked to do with recordings: the only options its command
// line takes (--record FILE, --replay FILE, --speed X), or MORVANT_RECORD=FILE in the
// environment when the command line names neither.
struct SessionOptions {
  std::string record;
  std::string replay;
  double speed = 1;       // the replay's pace (0: none)
  bool anyBuild = false;  // a recording of another build is replayed too
  // Where the wrapped host takes over a replay: at this idle point; else, with
  // `takeOverAtEnd`, at the recording's last one (whatever ended the recorded run, a
  // quit or a closed window, is then the player's to do); else the recording plays out.
  std::optional<uint64_t> takeOverAt;
  bool takeOverAtEnd = true;
};
// Takes the recording options out of `args` (the command line without the program's
// name), leaving whatever else there is to the caller; nullopt and `error` set when one
// of them is wrong.
std::optional<SessionOptions> TakeSessionOptions(std::vector<std::string>& args,
                                                 std::string& error);
// A replay's pace: a tenth of the recorded one, to look closely, up to a thousand times
// it (a day in under a minute).
constexpr double kSlowestSpeed = 0.1, kFastestSpeed = 1000;
constexpr const char* kSessionUsage = "[--record FILE | --replay FILE [--speed X]]";

// A program's DOS name from the name it was started by ("./morvant.ovl": "MORVANT.OVL").
std::string ProgramName(const char* argv0);

class ReplayHost;
// Runs `run` on a Platform over `host`, recording or replaying as `options` say (`run`
// gets the replaying host, or null). Returns what `run` returns; 2 when the recording
// cannot be written or is refused, 3 when the replay parts from the recording and `run`
// lets it pass; the reason goes to `err` after `who`.
using SessionRun = std::function<int(Platform&, const ReplayHost*)>;
int RunSession(Host& host, const std::string& program, const SessionOptions& options,
               const SessionRun& run, std::ostream& err, const std::string& who);

}  // namespace platform::record
