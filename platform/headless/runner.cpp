#include "platform/headless/runner.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/headless/headless_host.h"
#include "platform/platform.h"

namespace platform::headless {

namespace {

// Whole numbers separated by `separator`, each within its range: "08:00:00", "2027-03-15".
std::optional<std::vector<int>> Fields(const std::string& text, char separator,
                                       const std::vector<std::pair<int, int>>& ranges) {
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

bool ValidDate(const Date& d) {
  return AddDays(d, 0) == d;  // 2027-02-30 comes back as another day
}

std::optional<std::string> CurrentDirectory() {
  char buffer[4096];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return std::nullopt;
  return std::string(buffer);
}

struct BackTo {
  std::string dir;
  ~BackTo() {
    if (::chdir(dir.c_str()) != 0) std::perror("morvant-headless: chdir back");
  }
};

int RunProgram(const Program& program, Platform& platform, std::ostream& out, std::ostream& err,
               double limit) {
  try {
    const int code = program(platform);
    out << "= exit " << (code & 0xFF) << '\n';
  } catch (const ProgramExit& e) {
    out << "= exit " << (e.code & 0xFF) << '\n';
  } catch (const Stopped& stop) {
    if (stop.limitReached) err << "morvant-headless: stopped at the limit of " << limit << " s\n";
    out << "= running\n";
  }
  out.flush();
  return 0;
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
    static const std::vector<std::string> kWithValue = {"--program", "--dir",  "--script",
                                                        "--clock",   "--date", "--limit"};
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
      const auto f = Fields(v, '-', {{1980, 2099}, {1, 12}, {1, 31}});
      if (!f || !ValidDate(Date{(*f)[0], (*f)[1], (*f)[2]})) {
        error = "--date wants YYYY-MM-DD, not " + v;
        return std::nullopt;
      }
      o.date = Date{(*f)[0], (*f)[1], (*f)[2]};
    } else if (a == "--limit") {
      char* end = nullptr;
      o.limitSeconds = std::strtod(v.c_str(), &end);
      if (end == v.c_str() || *end != '\0' || !(o.limitSeconds > 0)) {
        error = "--limit wants a number of seconds, not " + v;
        return std::nullopt;
      }
    }
  }
  return o;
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
  if (!options.dir.empty() && ::chdir(options.dir.c_str()) != 0) {
    err << "morvant-headless: cannot enter " << options.dir << '\n';
    return 2;
  }
  BackTo back{*start};
  HeadlessHost host(std::move(config), out, err);
  Platform platform(host);
  host.Attach(platform);
  return RunProgram(program, platform, out, err, options.limitSeconds);
}

}  // namespace platform::headless
