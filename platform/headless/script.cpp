// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/script.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "platform/outside_text.h"

namespace platform::headless {

// Turns script text into a list of Statements. ParseScript cuts the text into lines, drops
// comments and skips blank lines; Parse then picks a branch by the first word of each line left.
// LineParser holds that line's words and number, so its checks can throw a ScriptError that names
// the line. The first bad line ends the whole parse, and no statements come back.
ScriptError::ScriptError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line(line) {}

namespace {

using Kind = Statement::Kind;

std::vector<std::string> Words(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The blanks are the ones the word split skips, so a line that trims to nothing has no
// words and one that does not has a statement name.
constexpr std::string_view kBlanks = " \t\v\f\r";

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // For " ab " first is 1 and the last non-blank is at 2, so the length is 2. A non-blank exists
  // by now, so the second search cannot fail.
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// What follows the statement's name on its line, as written.
std::string RestOfLine(std::string_view line, std::string_view word) {
  // `word` must be the line's first word: its length is cut off the front. Blanks inside the rest
  // are kept, so "type a  b" gives "a  b".
  const std::string_view trimmed = Trim(line);
  return std::string(Trim(trimmed.substr(word.size())));
}

// Index 0 is the statement's name, so arguments start at 1. Word, Int and Seconds index without a
// bounds check: Arguments or a test of size() must come first.
class LineParser {
 public:
  LineParser(int line, std::vector<std::string> words) : line_(line), words_(std::move(words)) {}

  [[noreturn]] void Fail(const std::string& message) const { throw ScriptError(line_, message); }

  void Arguments(size_t least, size_t most) const {
    const size_t n = words_.size() - 1;
    if (n < least || n > most) Fail("wrong number of arguments to " + Quoted(words_[0]));
  }

  int Int(size_t i, int low, int high) const {
    const std::string& w = words_[i];
    int value = 0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    // from_chars stops at the first character it cannot use, so `end` must reach the word's end:
    // "12x" fails here, as does a number too large for an int.
    if (ec != std::errc{} || end != w.data() + w.size()) Fail("not a whole number: " + Quoted(w));
    if (value < low || value > high) Fail("out of range: " + Quoted(w));
    return value;
  }

  double Seconds(size_t i) const {
    const std::string& w = words_[i];
    double value = 0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    // from_chars also accepts "inf" and "nan", which isfinite refuses.
    if (ec != std::errc{} || end != w.data() + w.size() || !std::isfinite(value) || value < 0) {
      Fail("not a number of seconds: " + Quoted(w));
    }
    return value;
  }

  int Button(size_t i) const {
    // A missing button means left. Move, limited to two arguments, always takes this way out.
    if (i >= words_.size()) return 1;
    const std::string& w = words_[i];
    if (w == "left") return 1;
    if (w == "right") return 2;
    if (w == "middle") return 4;
    Fail("unknown button: " + Quoted(w));
  }

  const std::string& Word(size_t i) const { return words_[i]; }
  size_t size() const { return words_.size(); }

 private:
  int line_;
  std::vector<std::string> words_;
};

Statement Parse(int number, std::string_view line) {
  LineParser p(number, Words(line));
  Statement s;
  s.line = number;
  const std::string& name = p.Word(0);
  if (name == "key") {
    p.Arguments(1, 2);
    const auto key = KeyFromName(p.Word(1));
    if (!key) p.Fail("unknown key name \"" + Quoted(p.Word(1)) + "\"");
    s.kind = Kind::Key;
    s.key = *key;
    // size() counts the name too: "key Up" has two words and means one press.
    s.count = p.size() > 2 ? p.Int(2, 1, 1000000) : 1;
  } else if (name == "type") {
    s.kind = Kind::Type;
    // No count of arguments here: the text may hold any number of words.
    s.text = RestOfLine(line, name);
    if (s.text.empty()) p.Fail("type needs a text");
  } else if (name == "move" || name == "click") {
    p.Arguments(2, name == "click" ? 3 : 2);
    s.kind = name == "move" ? Kind::Move : Kind::Click;
    s.x = p.Int(1, 0, 639);
    s.y = p.Int(2, 0, 479);
    s.button = p.Button(3);
  } else if (name == "down") {
    p.Arguments(0, 1);
    s.kind = Kind::Down;
    s.button = p.Button(1);
  } else if (name == "up") {
    p.Arguments(0, 0);
    s.kind = Kind::Up;
  } else if (name == "wait") {
    p.Arguments(1, 1);
    s.kind = Kind::Wait;
    s.seconds = p.Seconds(1);
  } else if (name == "shot" || name == "dump") {
    s.kind = name == "shot" ? Kind::Shot : Kind::Dump;
    s.text = RestOfLine(line, name);
    if (s.text.empty()) p.Fail(name + " needs a file name");
  } else if (name == "read") {
    p.Arguments(3, 4);
    s.kind = Kind::Read;
    s.x = p.Int(1, 1, 80);
    s.y = p.Int(2, 0, 479);
    s.length = p.Int(3, 0, 80);
    if (p.size() > 4 && p.Word(4) != "double") p.Fail("expected \"double\": " + Quoted(p.Word(4)));
    s.doubleHeight = p.size() > 4;
  } else if (name == "echo") {
    s.kind = Kind::Echo;
    s.text = RestOfLine(line, name);
  } else {
    p.Fail("unknown statement \"" + Quoted(name) + "\"");
  }
  return s;
}

}  // namespace

std::vector<Statement> ParseScript(std::string_view text) {
  std::vector<Statement> statements;
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank lines are skipped, so an error names the line's place in the whole
    // text.
    ++number;
    // Without a '#' find gives npos and the whole line stays. The cut applies inside texts too:
    // "type a#b" keeps only "a".
    line = line.substr(0, line.find('#'));  // '#' starts a comment
    if (Trim(line).empty()) continue;
    statements.push_back(Parse(number, line));
  }
  return statements;
}

}  // namespace platform::headless
