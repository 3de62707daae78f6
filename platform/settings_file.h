// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a settings file (KEY=value, one a line), read the one way every program
// reads them: the game, the setup program and the launcher alike.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Files;

// One line, split at its first "=".
struct SettingLine {
  std::string_view text;   // the whole line (as much of it as is kept)
  std::string_view key;    // up to and including the first "="; empty for a line without one
  std::string_view value;  // everything after the first "=", as it stands
  bool hasEquals = false;
  // False for a line longer than kMaxSettingLine: key and value then hold only its start.
  bool whole = true;
};

// The longest line kept whole: the longest string a program of the game's kind holds.
constexpr size_t kMaxSettingLine = 32767;

// Splits text into lines as it comes, holding no more than one line. A line ends at CR LF,
// at a CR alone or at an LF alone; a line end at the very end of the text closes the last
// line and starts no new one, and a last line without a line end is a line. A ^Z (the old
// end-of-file mark) ends the text: nothing from it on is read.
class SettingLineSplitter {
 public:
  // Called for each line in order; false stops the reading.
  using Visit = std::function<bool(const SettingLine&)>;
  explicit SettingLineSplitter(Visit visit) : visit_(std::move(visit)) {}

  // False once the visitor has stopped or the end-of-file mark was met.
  bool Feed(std::string_view text);
  // The text has ended: hands over a last line without a line end.
  void Finish();
  bool stopped() const { return stopped_; }

 private:
  bool EndLine();
  Visit visit_;
  std::string line_;
  bool open_ = false;     // a line has begun
  bool afterCr_ = false;  // the last character was a CR, whose LF may follow
  bool whole_ = true;
  bool stopped_ = false;
};

enum class SettingsRead {
  kRead,        // every line was handed over, or the visitor stopped
  kUnreadable,  // missing, or a read failed
};

// The settings file `name` of the current directory (found as Files finds it), a piece at
// a time: the memory it costs does not grow with the file.
SettingsRead ReadSettingLines(const Files& files, std::string_view name,
                              const SettingLineSplitter::Visit& visit);
// The same for text in memory.
void ReadSettingLines(std::string_view text, const SettingLineSplitter::Visit& visit);

}  // namespace platform
