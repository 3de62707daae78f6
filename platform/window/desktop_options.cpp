#include "platform/window/desktop_options.h"

#include <algorithm>
#include <cctype>

namespace platform::sdl {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

constexpr char kScalingChoices[] = "sharp, integer or nearest";

}  // namespace

std::optional<Scaling> ScalingNamed(std::string_view name) {
  const std::string n = Lower(Trim(name));
  if (n == "sharp") return Scaling::Sharp;
  if (n == "integer") return Scaling::Integer;
  if (n == "nearest") return Scaling::Nearest;
  return std::nullopt;
}

void ReadDesktopOptions(std::string_view text, DesktopOptions& options,
                        std::vector<std::string>& problems) {
  int number = 0;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const std::string where = std::string(kDesktopOptionsFile) + " line " + std::to_string(number);
    const size_t equals = line.find('=');
    const std::string name = equals == std::string_view::npos ? "" : Lower(Trim(line.substr(0, equals)));
    if (name != "scale") {
      problems.push_back(where + ": only SCALE=" + kScalingChoices + " is known here");
      continue;
    }
    const std::string_view value = Trim(line.substr(equals + 1));
    if (auto s = ScalingNamed(value)) {
      options.scaling = *s;
    } else {
      problems.push_back(where + ": SCALE is " + kScalingChoices + ", not \"" +
                         std::string(value) + "\"");
    }
  }
}

bool ReadCommandLine(int argc, const char* const* argv, DesktopOptions& options,
                     std::string& problem) {
  constexpr std::string_view kScale = "--scale=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kScale.size()) == kScale) {
      if (auto s = ScalingNamed(arg.substr(kScale.size()))) {
        options.scaling = *s;
        continue;
      }
      problem = "--scale is " + std::string(kScalingChoices) + ", not \"" +
                std::string(arg.substr(kScale.size())) + "\"";
      return false;
    }
    problem = "unknown option \"" + std::string(arg) + "\"";
    return false;
  }
  return true;
}

}  // namespace platform::sdl
