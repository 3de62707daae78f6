#include "platform/window/desktop_options.h"

#include <algorithm>
#include <cctype>
#include "platform/outside_text.h"
#include "platform/settings_file.h"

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
constexpr size_t kProblemsShown = 3;

// Takes the file's lines one by one, keeping only the first few complaints.
class OptionsReader {
 public:
  OptionsReader(DesktopOptions& options, std::vector<std::string>& problems)
      : options_(options), problems_(problems) {}

  bool Take(const SettingLine& line) {
    ++number_;
    const std::string_view text = Trim(line.text.substr(0, line.text.find('#')));
    if (text.empty()) return true;
    const size_t equals = text.find('=');
    const std::string name = equals == std::string_view::npos ? "" : Lower(Trim(text.substr(0, equals)));
    if (name != "scale") {
      Problem(std::string("only SCALE=") + kScalingChoices + " is known here");
      return true;
    }
    const std::string_view value = Trim(text.substr(equals + 1));
    if (auto s = ScalingNamed(value)) {
      options_.scaling = *s;
    } else {
      Problem(std::string("SCALE is ") + kScalingChoices + ", not \"" + Quoted(value) + "\"" +
              (line.whole ? "" : ", in a line too long to read whole"));
    }
    return true;
  }

  void Finish() {
    if (unshown_ > 0) {
      problems_.push_back(std::string(kDesktopOptionsFile) + ": " + std::to_string(unshown_) +
                          " more lines it cannot use");
    }
  }

 private:
  void Problem(const std::string& sentence) {
    if (shown_ < kProblemsShown) {
      problems_.push_back(std::string(kDesktopOptionsFile) + " line " + std::to_string(number_) +
                          ": " + sentence);
      ++shown_;
    } else {
      ++unshown_;
    }
  }
  DesktopOptions& options_;
  std::vector<std::string>& problems_;
  size_t number_ = 0;
  size_t shown_ = 0;
  size_t unshown_ = 0;
};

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
  OptionsReader reader(options, problems);
  ReadSettingLines(text, [&reader](const SettingLine& line) { return reader.Take(line); });
  reader.Finish();
}

void ReadDesktopOptionsFile(const Files& files, DesktopOptions& options,
                            std::vector<std::string>& problems) {
  OptionsReader reader(options, problems);
  ReadSettingLines(files, kDesktopOptionsFile,
                   [&reader](const SettingLine& line) { return reader.Take(line); });
  reader.Finish();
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
