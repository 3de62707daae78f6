// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/desktop_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/outside_text.h"
#include "platform/settings_file.h"

namespace platform::window {
namespace {

// Turns the desktop options into text and back, for the options file and the command line. The
// table kSettings joins each setting's name to its reader and writer, so reading, rewriting and
// the messages agree on what exists. Reading passes each line through OptionsReader, which stores
// usable values and collects complaints; WriteDesktopOptions goes through the old text, replaces
// the lines of known settings and keeps the others. Words are compared in lower case after Trim,
// so "Yes " counts as yes.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The result is a view into the caller's text and lives no longer than that. The carriage return
// counts as space, so CR LF line ends do not get into a value.
std::string_view Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

constexpr char kScalingChoices[] = "sharp, integer or nearest";
constexpr size_t kProblemsShown = 3;

// A value from the file in quotes as a message shows outside text; a line too long to
// read whole says so, since its value is not all there.
std::string Quoted(std::string_view value, bool whole) {
  return "\"" + platform::Quoted(value) + "\"" + (whole ? "" : ", in a line too long to read whole");
}

std::optional<bool> YesNo(std::string_view value) {
  const std::string v = Lower(Trim(value));
  if (v == "yes" || v == "on" || v == "1") return true;
  if (v == "no" || v == "off" || v == "0") return false;
  return std::nullopt;
}

const char* YesNoName(bool on) { return on ? "yes" : "no"; }

// The whole text has to be the number: from_chars would stop at the x of "80x" and report 80, so
// the end is checked too. Empty text, a leading plus and a number too large for int are refused as
// well.
std::optional<int> Number(std::string_view text) {
  text = Trim(text);
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// Takes one number off the front per turn: "10,20,640,400" becomes "20,640,400" and so on. With
// too few parts a later turn finds empty text, which Number refuses.
std::optional<WindowPlace> PlaceNamed(std::string_view value) {
  int parts[4];
  for (int& part : parts) {
    // Without a comma, find gives npos; the limit makes the last part run to the end of the text.
    const size_t comma = std::min(value.find(','), value.size());
    const auto n = Number(value.substr(0, comma));
    if (!n) return std::nullopt;
    part = *n;
    value.remove_prefix(std::min(comma + 1, value.size()));
  }
  // Text left over means more than four parts. The position may be negative, but width and height
  // must be above 0.
  if (!Trim(value).empty() || parts[2] <= 0 || parts[3] <= 0) return std::nullopt;
  return WindowPlace{parts[0], parts[1], parts[2], parts[3]};
}

// One setting of the file: how its value is read (false: not a value it takes) and
// written, and what a wrong one is told.
struct Setting {
  // In upper case, because SettingNamed raises the file's name to upper case before it compares.
  const char* name;
  // Worded to fit the complaint in Take, as in "VOLUME is a number from 0 to 100, not ...".
  const char* choices;
  bool (*read)(std::string_view value, DesktopOptions& options);
  std::string (*write)(const DesktopOptions& options);
};

// The member is a template argument, so each yes-or-no option gets a plain function that fits
// Setting's pointer. A wrong value leaves the option as it was.
template <bool DesktopOptions::*Field>
bool ReadFlag(std::string_view value, DesktopOptions& options) {
  const auto on = YesNo(value);
  if (on) options.*Field = *on;
  return on.has_value();
}

template <bool DesktopOptions::*Field>
std::string WriteFlag(const DesktopOptions& options) {
  return YesNoName(options.*Field);
}

// The order here is the order in which KnownNames lists the settings and WriteDesktopOptions
// appends missing ones. A new option needs one entry, and a case in Written if it can be without a
// value.
const Setting kSettings[] = {
    {"SCALE", kScalingChoices,
     [](std::string_view v, DesktopOptions& o) {
       const auto s = ScalingNamed(v);
       if (s) o.scaling = *s;
       return s.has_value();
     },
     [](const DesktopOptions& o) { return std::string(ScalingName(o.scaling)); }},
    {"FULLSCREEN", "yes or no", ReadFlag<&DesktopOptions::fullScreen>,
     WriteFlag<&DesktopOptions::fullScreen>},
    {"WINDOW", "x,y,width,height",
     [](std::string_view v, DesktopOptions& o) {
       // A wrong value clears the place, where the other settings keep what they had.
       o.window = PlaceNamed(v);
       return o.window.has_value();
     },
     [](const DesktopOptions& o) {
       // Needs a place to be held; WriteDesktopOptions asks Written before it calls this.
       const WindowPlace& w = *o.window;
       return std::to_string(w.x) + "," + std::to_string(w.y) + "," + std::to_string(w.width) +
              "," + std::to_string(w.height);
     }},
    {"VOLUME", "a number from 0 to 100",
     [](std::string_view v, DesktopOptions& o) {
       const auto n = Number(v);
       const bool fits = n && *n >= 0 && *n <= 100;
       if (fits) o.volume = *n;
       return fits;
     },
     [](const DesktopOptions& o) { return std::to_string(o.volume); }},
    {"MUTE", "yes or no", ReadFlag<&DesktopOptions::mute>, WriteFlag<&DesktopOptions::mute>},
    {"FOCUSPAUSE", "yes or no", ReadFlag<&DesktopOptions::pauseOnFocusLoss>,
     WriteFlag<&DesktopOptions::pauseOnFocusLoss>},
    {"SIGNALS", "shapes or plain",
     [](std::string_view v, DesktopOptions& o) {
       const std::string s = Lower(Trim(v));
       if (s == "shapes" || s == "plain") o.signalShapes = s == "shapes";
       return s == "shapes" || s == "plain";
     },
     [](const DesktopOptions& o) { return std::string(o.signalShapes ? "shapes" : "plain"); }},
    {"CONTROLLER", "yes or no", ReadFlag<&DesktopOptions::controller>,
     WriteFlag<&DesktopOptions::controller>},
};

// Names match in any case and with spaces around them. The pointer leads into kSettings itself, so
// WriteDesktopOptions can tell settings apart by address.
const Setting* SettingNamed(std::string_view name) {
  const std::string upper = [&] {
    std::string u(Trim(name));
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
  }();
  for (const Setting& s : kSettings) {
    if (upper == s.name) return &s;
  }
  return nullptr;
}

bool Written(const Setting& s, const DesktopOptions& options) {
  return std::string_view(s.name) != "WINDOW" || options.window.has_value();
}

std::string KnownNames() {
  std::string names;
  for (const Setting& s : kSettings) names += (names.empty() ? "" : ", ") + std::string(s.name);
  return names;
}

// Takes the file's lines one by one, keeping only the first few complaints.
class OptionsReader {
 public:
  // Both references are kept, so the options and the list must outlive the reader.
  OptionsReader(DesktopOptions& options, std::vector<std::string>& problems)
      : options_(options), problems_(problems) {}

  bool Take(const SettingLine& line) {
    // Counted before empty and comment lines are skipped, so the line numbers in messages include
    // them.
    ++number_;
    const std::string_view text = Trim(line.text.substr(0, line.text.find('#')));
    if (text.empty()) return true;
    const size_t equals = text.find('=');
    const std::string_view name = Trim(text.substr(0, equals));
    // A line without an equals sign names no setting, and all its text is quoted as the unknown
    // name.
    const Setting* setting = equals == std::string_view::npos ? nullptr : SettingNamed(name);
    if (!setting) {
      Problem(Quoted(name, line.whole) + " is none of " + KnownNames());
      return true;
    }
    const std::string_view value = Trim(text.substr(equals + 1));
    // Wholeness is tested first, so a cut value never reaches the options: a cut "VOLUME=10" may
    // have begun as 100.
    if (!line.whole || !setting->read(value, options_)) {
      Problem(std::string(setting->name) + " is " + setting->choices + ", not " +
              Quoted(value, line.whole));
    }
    return true;
  }

  // To be called once after the last line, when the count is known: of five bad lines three are
  // shown, and this adds "2 more lines it cannot use".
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

double SoundGain(const DesktopOptions& options) {
  if (options.mute) return 0;
  const double v = std::clamp(options.volume, 0, 100) / 100.0;
  // Squared, which gives finer steps at the quiet end: 50 becomes 0.25 and 10 becomes 0.01, while
  // 0 and 100 stay 0 and 1.
  return v * v;
}

std::optional<Scaling> ScalingNamed(std::string_view name) {
  const std::string n = Lower(Trim(name));
  if (n == "sharp") return Scaling::Sharp;
  if (n == "integer") return Scaling::Integer;
  if (n == "nearest") return Scaling::Nearest;
  return std::nullopt;
}

const char* ScalingName(Scaling scaling) {
  // Indexed by the enumerator's value, so the names must stand in the order of Scaling's
  // enumerators, counted from 0.
  constexpr const char* kNames[] = {"sharp", "integer", "nearest"};
  return kNames[static_cast<int>(scaling)];
}

// Nothing is reset first: settings the text leaves out keep the caller's values, and of a setting
// given twice the last usable value stands.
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

std::string WriteDesktopOptions(std::string_view old, const DesktopOptions& options) {
  std::string out;
  std::vector<const Setting*> done;
  ReadSettingLines(old, [&](const SettingLine& l) {
    const std::string_view line = l.text;
    const std::string_view body = Trim(line.substr(0, line.find('#')));
    const size_t equals = body.find('=');
    const Setting* setting =
        equals == std::string_view::npos ? nullptr : SettingNamed(body.substr(0, equals));
    if (!setting) {
      // Comments, blank lines and unknown names are copied as they stand, so a rewrite does not
      // lose what the player wrote.
      out.append(line).append("\n");
      return true;
    }
    // A setting given twice keeps one line, the first; one no longer held goes.
    if (std::find(done.begin(), done.end(), setting) != done.end()) return true;
    done.push_back(setting);
    if (!Written(*setting, options)) return true;
    const size_t comment = line.find('#');
    // The name takes the table's spelling and a comment stays: "volume = 30 # night" with the
    // volume at 80 becomes "VOLUME=80 # night".
    out += std::string(setting->name) + "=" + setting->write(options);
    if (comment != std::string_view::npos) out.append(" ").append(line.substr(comment));
    out += "\n";
    return true;
  });
  // Settings the old text lacks go at the end, so empty text yields a complete file.
  for (const Setting& s : kSettings) {
    if (std::find(done.begin(), done.end(), &s) == done.end() && Written(s, options)) {
      out += std::string(s.name) + "=" + s.write(options) + "\n";
    }
  }
  return out;
}

bool ReadCommandLine(int argc, const char* const* argv, DesktopOptions& options,
                     std::string& problem) {
  constexpr std::string_view kScale = "--scale=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A word shorter than the prefix gives a shorter piece and simply does not match.
    if (arg.substr(0, kScale.size()) == kScale) {
      if (auto s = ScalingNamed(arg.substr(kScale.size()))) {
        // Takes effect at once: the last of several wins, and it stays set even if a later word
        // makes the call fail.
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

}  // namespace platform::window
