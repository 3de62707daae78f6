#include "platform/record/session.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "platform/platform.h"
#include "platform/record/fingerprint.h"
#include "platform/record/recording_host.h"
#include "platform/record/replay_host.h"

namespace platform::record {

Header NewHeader(const std::string& program, const std::string& path) {
  Header header;
  header.program = program;
  header.build = BuildIdentity();
  header.files = DataFiles(path);
  return header;
}

Recording LoadRecording(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RecordingError{"cannot read the recording " + path};
  try {
    return ParseRecording(in);
  } catch (const RecordingError& e) {
    throw RecordingError{path + ": " + e.message};
  }
}

std::string Refusal(const Header& header, const std::string& program, const std::string& path,
                    bool anyBuild, std::ostream& notes) {
  if (header.program != program) {
    return path + " is a recording of " + header.program + ", not of " + program;
  }
  if (!anyBuild && header.build != BuildIdentity()) {
    return path + " was recorded by build " + header.build + "; this is build " +
           BuildIdentity();
  }
  const std::vector<DataFile> here = DataFiles(path);
  const std::string differ = DataFilesDiffer(header.files, here);
  if (!differ.empty()) return path + " was recorded with other data files: " + differ;
  // A save the recorded run wrote itself differs now; a replay that reads one that
  // really differs parts from the recording at the next check and says so.
  const std::string saves = DataFilesDiffer(header.files, here, true);
  if (!saves.empty()) notes << "note: saved assignments not as recorded: " << saves << '\n';
  return {};
}

std::optional<SessionOptions> TakeSessionOptions(std::vector<std::string>& args,
                                                 std::string& error) {
  SessionOptions o;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a != "--record" && a != "--replay" && a != "--speed") {
      rest.push_back(a);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return std::nullopt;
    }
    const std::string& v = args[++i];
    if (a == "--record") o.record = v;
    if (a == "--replay") o.replay = v;
    if (a == "--speed") {
      char* end = nullptr;
      o.speed = std::strtod(v.c_str(), &end);
      if (end == v.c_str() || *end != '\0' || !(o.speed > 0) || o.speed > 1000) {
        error = "--speed wants a number above 0, not " + v;
        return std::nullopt;
      }
    }
  }
  args = std::move(rest);
  if (!o.record.empty() && !o.replay.empty()) {
    error = "--record and --replay go one at a time";
    return std::nullopt;
  }
  const char* fromEnvironment = std::getenv("MORVANT_RECORD");
  if (o.record.empty() && o.replay.empty() && fromEnvironment && *fromEnvironment) {
    o.record = fromEnvironment;
  }
  // A child run as a process of its own must not record over the same file.
#ifdef _WIN32
  ::_putenv_s("MORVANT_RECORD", "");
#else
  ::unsetenv("MORVANT_RECORD");
#endif
  return o;
}

std::string ProgramName(const char* argv0) {
  std::string name = argv0 ? argv0 : "";
  name = name.substr(name.find_last_of('/') + 1);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

int RunSession(Host& host, const std::string& program, const SessionOptions& options,
               const SessionRun& run, std::ostream& err, const std::string& who) {
  std::optional<ReplayHost> replay;
  if (!options.replay.empty()) {
    try {
      Recording rec = LoadRecording(options.replay);
      const std::string refusal =
          Refusal(rec.header, program, options.replay, options.anyBuild, err);
      if (!refusal.empty()) {
        err << who << refusal << '\n';
        return 2;
      }
      ReplayOptions replayOptions;
      replayOptions.speed = options.speed;
      replayOptions.takeOverAt = options.takeOverAt;
      if (!options.takeOverAt && options.takeOverAtEnd && rec.ending) {
        replayOptions.takeOverAt = rec.ending->idlePoints;
      }
      replay.emplace(host, std::move(rec), replayOptions);
    } catch (const RecordingError& e) {
      err << who << e.message << '\n';
      return 2;
    }
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, std::fclose);
  std::optional<RecordingHost> recording;
  if (!options.record.empty()) {
    file.reset(std::fopen(options.record.c_str(), "w"));
    if (!file) {
      err << who << "cannot write the recording " << options.record << '\n';
      return 2;
    }
    recording.emplace(host, file.get(), NewHeader(program, options.record));
  }
  Host& top = replay      ? static_cast<Host&>(*replay)
              : recording ? static_cast<Host&>(*recording)
                          : host;
  Platform platform(top);
  if (replay) replay->Attach(platform);
  if (recording) recording->Attach(platform);
  try {
    const int code = run(platform, replay ? &*replay : nullptr);
    if (recording) recording->Finish();
    return code;
  } catch (const Diverged& d) {
    err << who << "the replay of " << options.replay << " parted from the recording " << d.message
        << '\n';
    return 3;
  }
}

}  // namespace platform::record
