// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "platform/files.h"
#include "platform/record/replay_host.h"
#include "platform/record/session.h"

namespace platform::headless {

namespace {

// Whole numbers separated by `separator`, each within its range: "08:00:00", "2027-03-15".
std::optional<std::vector<int>> Fields(const std::string& text, char separator,
                                       const std::vector<std::pair<int, int>>& ranges) {
  // The last field runs to the end of the text, and each must parse right up to its end. So
  // 08:00:00 gives 8, 0, 0, while 08:00:00:1 fails because its last field, 00:1, stops at the
  // colon. Leading zeros may be left out.
  std::vector<int> values;
  size_t start = 0;
  for (size_t i = 0; i < ranges.size(); ++i) {
    const size_t end = i + 1 < ranges.size() ? text.find(separator, start) : text.size();
    if (end == std::string::npos) return std::nullopt;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value);
    if (ec != std::errc{} || ptr != text.data() + end || end == start) return std::nullopt;
    if (value < ranges[i].first || value > ranges[i].second) return std::nullopt;
    values.push_back(value);
    start = end + 1;
  }
  return values;
}

std::optional<std::string> CurrentDirectory() {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::current_path(ec);
  if (ec) return std::nullopt;
  return dir.string();
}

bool ChangeDirectory(const std::string& dir) {
  std::error_code ec;
  std::filesystem::current_path(dir, ec);
  return !ec;
}

struct BackTo {
  std::string dir;
  ~BackTo() {
    if (!ChangeDirectory(dir)) std::perror("morvant-headless: chdir back");
  }
};

// The programs by their DOS names, as recordings name them.
const std::vector<std::pair<std::string, std::string>> kDosNames = {
    {"game", "MORVANT.OVL"}, {"launcher", "MORVANT"}, {"install", "INSTALL"}};

std::string DosName(const std::string& program) {
  for (const auto& [runner, dos] : kDosNames) {
    if (runner == program) return dos;
  }
  return program;
}

// The program's end as the runner prints it; `replay` adds how the replay went.
int RunProgram(const Program& program, Platform& platform, std::ostream& out, std::ostream& err,
               double limit, const record::ReplayHost* replay) {
  auto replayed = [&] {
    if (replay && replay->endMatched()) {
      out << "= replay ends as recorded at idle point " << *replay->endMatched() << '\n';
    }
  };
  // The status tells how the run went, not what the program returned: the program's code is
  // printed, cut to its low byte (256 shows as 0, -1 as 255), and the status stays 0. Only a
  // divergence from the recording gives 1, and it is the one ending caught here that does not
  // report a matched replay end.
  int status = 0;
  try {
    const int code = program(platform);
    replayed();
    out << "= exit " << (code & 0xFF) << '\n';
  } catch (const ProgramExit& e) {
    replayed();
    out << "= exit " << (e.code & 0xFF) << '\n';
  } catch (const Stopped& stop) {
    replayed();
    if (stop.limitReached) err << "morvant-headless: stopped at the limit of " << limit << " s\n";
    out << "= running\n";
  } catch (const record::Diverged& d) {
    out << "= diverged " << d.message << '\n';
    status = 1;
  }
  out.flush();
  return status;
}

// An empty path stays empty, because that is how an option that was not given is told apart.
std::string Absolute(const std::string& path, const std::string& dir) {
  return path.empty() || path[0] == '/' ? path : dir + "/" + path;
}

}  // namespace

std::optional<RunOptions> ParseCommandLine(const std::vector<std::string>& args,
                                           std::string& error) {
  RunOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--no-mouse") {
      o.mouse = false;
      continue;
    }
    if (a == "--any-build") {
      o.anyBuild = true;
      continue;
    }
    static const std::vector<std::string> kWithValue = {"--program", "--dir",    "--script",
                                                        "--clock",   "--date",   "--limit",
                                                        "--record",  "--replay", "--at"};
    if (std::find(kWithValue.begin(), kWithValue.end(), a) == kWithValue.end()) {
      error = a.starts_with("-") ? "unknown option " + a : "unexpected argument " + a;
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return std::nullopt;
    }
    const std::string& v = args[++i];
    if (a == "--program") {
      if (v != "game" && v != "launcher" && v != "install") {
        error = "unknown program " + v;
        return std::nullopt;
      }
      o.program = v;
    } else if (a == "--dir") {
      o.dir = v;
    } else if (a == "--script") {
      o.scriptPath = v;
    } else if (a == "--clock") {
      const auto f = Fields(v, ':', {{0, 23}, {0, 59}, {0, 59}});
      if (!f) {
        error = "--clock wants HH:MM:SS, not " + v;
        return std::nullopt;
      }
      o.clock = (*f)[0] * 3600.0 + (*f)[1] * 60.0 + (*f)[2];
    } else if (a == "--date") {
      const auto f = Fields(v, '-', {{kFirstYear, kLastYear}, {1, 12}, {1, 31}});
      if (!f || !DateShown(Date{(*f)[0], (*f)[1], (*f)[2]})) {
        error = "--date wants YYYY-MM-DD, not " + v;
        return std::nullopt;
      }
      o.date = Date{(*f)[0], (*f)[1], (*f)[2]};
    } else if (a == "--record") {
      o.recordPath = v;
    } else if (a == "--replay") {
      o.replayPath = v;
    } else if (a == "--at") {
      uint64_t n = 0;
      const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (ec != std::errc{} || ptr != v.data() + v.size()) {
        error = "--at wants the number of an idle point, not " + v;
        return std::nullopt;
      }
      o.at = n;
    } else if (a == "--limit") {
      char* end = nullptr;
      o.limitSeconds = std::strtod(v.c_str(), &end);
      if (end == v.c_str() || *end != '\0' || !(o.limitSeconds > 0) ||
          !std::isfinite(o.limitSeconds)) {
        error = "--limit wants a number of seconds, not " + v;
        return std::nullopt;
      }
    }
  }
  if (!o.recordPath.empty() && !o.replayPath.empty()) {
    error = "--record and --replay go one at a time";
    return std::nullopt;
  }
  if (o.at && o.replayPath.empty()) {
    error = "--at goes with --replay";
    return std::nullopt;
  }
  return o;
}

std::optional<std::string> RecordedProgram(const std::string& path, std::string& error) {
  try {
    const auto reader = record::LoadRecording(path);
    for (const auto& [runner, dos] : kDosNames) {
      if (dos == reader->header().program) return runner;
    }
    return reader->header().program;
  } catch (const record::RecordingError& e) {
    error = e.message;
    return std::nullopt;
  }
}

int RunHeadless(const RunOptions& options, const Program& program, const uint8_t* font,
                std::ostream& out, std::ostream& err) {
  HeadlessConfig config;
  config.startTimeOfDay = options.clock;
  config.startDate = options.date;
  config.mouse = options.mouse;
  config.limitSeconds = options.limitSeconds;
  config.font = font;
  if (!options.scriptPath.empty()) {
    std::ifstream file(options.scriptPath, std::ios::binary);
    if (!file) {
      err << "morvant-headless: cannot read the script " << options.scriptPath << '\n';
      return 2;
    }
    std::ostringstream text;
    text << file.rdbuf();
    try {
      config.script = ParseScript(text.str());
    } catch (const ScriptError& e) {
      err << "morvant-headless: " << options.scriptPath << ": " << e.what() << '\n';
      return 2;
    }
  }
  const auto start = CurrentDirectory();
  if (!start) {
    err << "morvant-headless: cannot tell the current directory\n";
    return 2;
  }
  config.outputDir = *start;
  if (!options.dir.empty() && !ChangeDirectory(options.dir)) {
    err << "morvant-headless: cannot enter " << options.dir << '\n';
    return 2;
  }
  BackTo back{*start};
  // Started anywhere, a replay would only list what this directory holds and lacks.
  if (options.dir.empty() && !options.replayPath.empty() && !Files{}.Exists("MORVANT.TBL")) {
    err << "morvant-headless: --replay needs the game directory to replay in: give it with "
           "--dir DIR (this directory holds no game)\n";
    return 2;
  }
  record::SessionOptions session;
  session.record = Absolute(options.recordPath, *start);
  session.replay = Absolute(options.replayPath, *start);
  session.speed = 0;
  session.anyBuild = options.anyBuild;
  session.takeOverAt = options.at;
  session.takeOverAtEnd = !config.script.empty();
  HeadlessHost host(std::move(config), out, err);
  return record::RunSession(
      host, DosName(options.program), session,
      [&](Platform& platform, const record::ReplayHost* replay) {
        host.Attach(platform);
        return RunProgram(program, platform, out, err, options.limitSeconds, replay);
      },
      err, "morvant-headless: ");
}

}  // namespace platform::headless
