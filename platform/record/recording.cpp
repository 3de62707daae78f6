// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/record/recording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>

#include "platform/outside_text.h"

namespace platform::record {
namespace {

using Kind = Entry::Kind;

// Turns the items of a recording into lines of text and reads such lines back under checks.
// NextLine cuts a line into words that are views into the reader's one line buffer, a LineReader
// checks and converts them, and ParseEntry adds the relative position on the line to the previous
// one, so that entries are handed out with absolute positions. Opening a reader walks through the
// whole stream once to check it and learn the ending, then goes back to the first entry for the
// calls of Next. EntryLine and ParseEntry have to agree on the order of words for each kind.
std::string Hex(uint32_t v) {
  char buffer[9];
  std::snprintf(buffer, sizeof buffer, "%08x", v);
  return buffer;
}

// The words of one line, each a view into it; more than a line of any kind holds is an
// error of its own, so that nothing past them is looked at.
constexpr size_t kMostWords = 6;

bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Reads one line's words, each check naming the line when it fails.
class LineReader {
 public:
  using Failer = std::function<void(const std::string&)>;
  // Holds the words by reference, so a reader made before NextLine sees the words of the line read
  // after it; the vector has to outlive the reader.
  LineReader(const std::vector<std::string_view>& words, Failer fail)
      : words_(words), fail_(std::move(fail)) {}
  size_t size() const { return words_.size(); }
  std::string_view Word(size_t i) const {
    if (i >= words_.size()) Fail("too few fields");
    return words_[i];
  }
  // The line holds exactly `count` words (some: one more, `optional`).
  void Words(size_t count, std::string_view optional = {}) const {
    if (words_.size() < count) Fail("too few fields");
    if (words_.size() == count) return;
    // For a key line, four words and the optional "r" pass, while any other fifth word is refused
    // below.
    if (words_.size() == count + 1 && !optional.empty() && words_[count] == optional) return;
    Fail("more words than a line of its kind holds: " + Quoted(words_[count]));
  }
  template <typename T>
  T Number(size_t i, T low, T high, int base = 10) const {
    const std::string_view w = Word(i);
    T value{};
    const auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), value, base);
    // The whole word has to be digits of the base and fit T. For uint8_t, 255 passes and 256 fails
    // here as not a number, before the range is looked at; in base 16, "0x1f" stops at the x and
    // fails too.
    if (ec != std::errc{} || ptr != w.data() + w.size()) Fail("not a number: " + Quoted(w));
    if (value < low || value > high) Fail("out of range: " + Quoted(w));
    return value;
  }
  template <typename T>
  T Number(size_t i, int base = 10) const {
    return Number<T>(i, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), base);
  }
  double Real(size_t i) const {
    // strtod needs a closing zero, which a view into the line does not have after the word, hence
    // the copy.
    const std::string w(Word(i));
    char* end = nullptr;
    const double v = std::strtod(w.c_str(), &end);
    // strtod reads words such as "inf", "nan" or "1e999" to their end, so finiteness has to be
    // asked for separately.
    if (end != w.c_str() + w.size() || !std::isfinite(v)) Fail("not a number: " + Quoted(w));
    return v;
  }
  // A name as the programs give them: a DOS name or a build's, no longer than a line.
  std::string Name(size_t i) const { return std::string(Word(i)); }
  [[noreturn]] void Fail(const std::string& why) const {
    fail_(why);
    std::abort();  // fail_ throws
  }

 private:
  const std::vector<std::string_view>& words_;
  Failer fail_;
};

// The idle part is a distance from the previous entry, the call part counts from its own idle
// point. After 10.3, the word 2.1 means 12.1 and 0.5 means 10.5, while 0.2 would be 10.2 and is
// refused as going back. An equal position, here 0.3, is accepted, so that two answers can share
// one place, as a check and a clock jump do.
Position ParsePosition(const LineReader& r, const Position& previous) {
  const std::string_view w = r.Word(0);
  const size_t dot = w.find('.');
  if (dot == std::string::npos) r.Fail("no position in " + Quoted(w));
  Position p;
  uint64_t idle = 0;
  const auto parse = [](std::string_view digits, uint64_t& value) {
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return !digits.empty() && ec == std::errc{} && ptr == digits.data() + digits.size();
  };
  if (!parse(w.substr(0, dot), idle) || !parse(w.substr(dot + 1), p.call)) {
    r.Fail("bad position " + Quoted(w));
  }
  // A position no run reaches: a broken recording, however long it would take to play.
  if (idle > kMaxIdlePoints - previous.idle || p.call > kMaxHostCalls) {
    r.Fail("a position beyond any run: " + Quoted(w));
  }
  // The check above subtracts instead of adding, so this sum cannot overflow: previous.idle came
  // through here or is zero, and so is at most kMaxIdlePoints.
  p.idle = previous.idle + idle;
  if (p.idle == previous.idle && p.call < previous.call) {
    r.Fail("position goes back: " + Quoted(w));
  }
  return p;
}

Entry ParseEntry(const LineReader& r, const Position& previous) {
  Entry e;
  e.at = ParsePosition(r, previous);
  const std::string_view kind = r.Word(1);
  if (kind.size() != 1) r.Fail("unknown entry " + Quoted(kind));
  // Any character can be cast, as the enum is built on char; one that names no kind ends in the
  // default case.
  e.kind = static_cast<Kind>(kind[0]);
  switch (e.kind) {
    case Kind::Key:
      r.Words(4, "r");
      e.a = r.Number<uint8_t>(2);
      e.b = r.Number<uint8_t>(3);
      e.flag = r.size() == 5;
      break;
    case Kind::Move:
      r.Words(4);
      e.a = r.Number<int>(2, -kMaxPointer, kMaxPointer);
      e.b = r.Number<int>(3, -kMaxPointer, kMaxPointer);
      break;
    case Kind::Buttons:
      r.Words(3);
      e.a = r.Number<int>(2, 0, 255);
      break;
    case Kind::Screen:
      r.Words(3);
      e.a = r.Number<int>(2, 0, 1);
      break;
    case Kind::Quit:
      r.Words(2);
      break;
    case Kind::SoundWait:
      r.Words(4);
      e.a = r.Number<int>(2, 0, 1);
      e.b = r.Number<int64_t>(3, 0, kMaxSoundWaitMicroseconds);
      break;
    case Kind::TimeJump:
      r.Words(3);
      e.b = r.Number<int64_t>(2, 0, kMaxJumpMicroseconds);
      break;
    case Kind::ChildStart:
      r.Words(3);
      e.text = r.Name(2);
      break;
    case Kind::ChildEnd:
      r.Words(5);
      e.text = r.Name(2);
      e.a = r.Number<int>(3, 0, 1);
      e.b = r.Number<int>(4);
      break;
    case Kind::Check:
      r.Words(4);
      e.screen = r.Number<uint32_t>(2, 16);
      e.state = r.Number<uint32_t>(3, 16);
      break;
    default:
      r.Fail("unknown entry " + Quoted(kind));
  }
  return e;
}

// A date the programs can show, as YYYY-MM-DD.
bool ParseDate(std::string_view text, Date& date) {
  int* fields[] = {&date.year, &date.month, &date.day};
  for (size_t i = 0; i < 3; ++i) {
    // The first two parts end at a dash, the last takes what is left. In 1990-05-17 they are 4, 2
    // and 2 characters long; an empty part is refused.
    const size_t end = i < 2 ? text.find('-') : text.size();
    if (end == std::string_view::npos || end == 0) return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + end, *fields[i]);
    if (ec != std::errc{} || ptr != text.data() + end) return false;
    // After the last part there is no dash to drop, so the cut is held to what remains: end + 1
    // would be 3 with 2 characters left.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return DateShown(date);
}

}  // namespace

// Kinds that stand for no input also come out as Quit, so callers should pass only the four input
// kinds, as ReplayHost::PollEvent does.
HostEvent Entry::Event() const {
  HostEvent event;
  switch (kind) {
    case Kind::Key:
      event.type = HostEvent::Type::Key;
      event.key = KeyStroke{static_cast<uint8_t>(a), static_cast<uint8_t>(b), flag};
      break;
    case Kind::Move:
      event.type = HostEvent::Type::PointerMove;
      event.x = static_cast<int>(a);
      event.y = static_cast<int>(b);
      break;
    case Kind::Buttons:
      event.type = HostEvent::Type::PointerButtons;
      event.buttons = static_cast<int>(a);
      break;
    default:
      event.type = HostEvent::Type::Quit;
      break;
  }
  return event;
}

// Leaves the position at zero; RecordingHost::Write puts in the real one.
Entry Entry::FromEvent(const HostEvent& event) {
  Entry e;
  switch (event.type) {
    case HostEvent::Type::Key:
      e.kind = Kind::Key;
      e.a = event.key.ch;
      e.b = event.key.scan;
      e.flag = event.key.repeat;
      break;
    case HostEvent::Type::PointerMove:
      e.kind = Kind::Move;
      e.a = event.x;
      e.b = event.y;
      break;
    case HostEvent::Type::PointerButtons:
      e.kind = Kind::Buttons;
      e.a = event.buttons;
      break;
    case HostEvent::Type::Quit:
      e.kind = Kind::Quit;
      break;
  }
  return e;
}

std::string Entry::Describe() const {
  const std::string n = std::to_string(a), m = std::to_string(b);
  switch (kind) {
    case Kind::Key:
      return "an input read giving the key " + n + " " + m;
    case Kind::Move:
      return "an input read giving the pointer at " + n + "," + m;
    case Kind::Buttons:
      return "an input read giving the buttons " + n;
    case Kind::Quit:
      return "an input read giving the window's close";
    case Kind::Screen:
      return "opening the screen";
    case Kind::SoundWait:
      return "a wait for the sound";
    case Kind::TimeJump:
      return "a wait the host fell behind in";
    case Kind::ChildStart:
      return "the start of " + text;
    case Kind::ChildEnd:
      return "the end of " + text + " with " + m;
    case Kind::Check:
      return "an idle point";
  }
  return "?";
}

// The version line carries kFormatVersion, not h.version. No mark closes the heading: the reader
// takes the first line that starts with no heading word as the start of the entries.
std::string HeaderText(const Header& h) {
  char start[64];
  // Seventeen significant digits bring a double back exactly when it is read again, so a replay
  // starts at the very same time of day.
  std::snprintf(start, sizeof start, "start %.17g %04d-%02d-%02d\n", h.startTimeOfDay,
                h.startDate.year, h.startDate.month, h.startDate.day);
  std::string text = std::string(kMagic) + " " + std::to_string(kFormatVersion) + "\n";
  text += "program " + h.program + "\nbuild " + h.build + "\n" + start;
  text += std::string("pointer ") + (h.pointer ? "1" : "0") + "\n";
  for (const DataFile& f : h.files) text += "file " + f.name + " " + Hex(f.checksum) + "\n";
  return text;
}

// `previous` must not lie after the entry, as the difference is unsigned. With previous at 10.3,
// an entry at 12.1 begins with 2.1; the call count is written as it is.
std::string EntryLine(const Entry& e, const Position& previous) {
  std::string line = std::to_string(e.at.idle - previous.idle) + "." + std::to_string(e.at.call) +
                     " " + static_cast<char>(e.kind);
  auto add = [&line](const std::string& word) { line += " " + word; };
  switch (e.kind) {
    case Kind::Key:
      add(std::to_string(e.a));
      add(std::to_string(e.b));
      if (e.flag) add("r");
      break;
    case Kind::Move:
    case Kind::SoundWait:
      add(std::to_string(e.a));
      add(std::to_string(e.b));
      break;
    case Kind::Buttons:
    case Kind::Screen:
      add(std::to_string(e.a));
      break;
    case Kind::Quit:
      break;
    case Kind::TimeJump:
      add(std::to_string(e.b));
      break;
    case Kind::ChildStart:
      add(e.text);
      break;
    case Kind::ChildEnd:
      add(e.text);
      add(std::to_string(e.a));
      add(std::to_string(e.b));
      break;
    case Kind::Check:
      add(Hex(e.screen));
      add(Hex(e.state));
      break;
  }
  return line + "\n";
}

// The idle count is absolute here, unlike in an entry's line.
std::string EndingLine(const Ending& ending) {
  return "end " + std::to_string(ending.idlePoints) + " " + Hex(ending.screen) + " " +
         Hex(ending.state) + "\n";
}

RecordingReader::RecordingReader(std::unique_ptr<std::istream> in)
    : owned_(std::move(in)), in_(owned_.get()) {
  Open();
}

// The stream stays the caller's and has to outlive the reader.
RecordingReader::RecordingReader(std::istream& in) : in_(&in) {
  Open();
}

void RecordingReader::Fail(const std::string& why) const {
  throw RecordingError{"line " + std::to_string(lineNumber_) + ": " + why};
}

// Blank lines are skipped but counted, so line numbers in messages match the file. A call that
// reads a line overwrites the buffer, so views to earlier words no longer hold their text.
bool RecordingReader::NextLine() {
  for (;;) {
    in_->getline(line_, sizeof line_);
    const auto got = static_cast<size_t>(in_->gcount());
    // No line end: the end of the file, or the writer stopped in the middle of the line.
    if (in_->eof()) return false;
    ++lineNumber_;
    // getline fails without reaching the end of the file when the buffer fills before a line end:
    // 120 characters are taken, 121 are too many.
    if (in_->fail()) Fail("longer than any line of a recording");
    const std::string_view line(line_, got - 1);
    words_.clear();
    for (size_t i = 0; i < line.size();) {
      while (i < line.size() && Blank(line[i])) ++i;
      const size_t start = i;
      while (i < line.size() && !Blank(line[i])) ++i;
      if (i == start) break;
      if (words_.size() == kMostWords) Fail("more words than any line of a recording holds");
      words_.push_back(line.substr(start, i - start));
    }
    if (!words_.empty()) return true;
  }
}

void RecordingReader::Open() {
  words_.reserve(kMostWords);
  const LineReader r(words_, [this](const std::string& why) { Fail(why); });
  if (!NextLine()) {
    if (lineNumber_ == 0) throw RecordingError{"empty file"};
    throw RecordingError{"the heading is incomplete"};
  }
  if (lineNumber_ != 1 || r.Word(0) != kMagic) Fail("not a recording");
  r.Words(2);
  header_.version = r.Number<int>(1);
  if (header_.version < kOldestFormatVersion || header_.version > kFormatVersion) {
    Fail("a recording of format " + Quoted(r.Word(1)) + "; this build reads formats " +
         std::to_string(kOldestFormatVersion) + " to " + std::to_string(kFormatVersion));
  }
  bool sawStart = false;
  for (;;) {
    // Noted before each line is read, so after the loop it marks the start of the first line past
    // the heading, which is where Rewind returns.
    entriesStart_ = in_->tellg();
    entriesLine_ = lineNumber_;
    if (!NextLine()) break;
    // Heading lines may come in any order; a repeated one replaces the earlier value, except that
    // file lines add up.
    const std::string_view first = r.Word(0);
    if (first == "program") {
      r.Words(2);
      header_.program = r.Name(1);
    } else if (first == "build") {
      r.Words(2);
      header_.build = r.Name(1);
    } else if (first == "start") {
      r.Words(3);
      header_.startTimeOfDay = r.Real(1);
      if (!(header_.startTimeOfDay >= 0 && header_.startTimeOfDay < 86400)) {
        r.Fail("not a time of day: " + Quoted(r.Word(1)));
      }
      if (!ParseDate(r.Word(2), header_.startDate)) r.Fail("bad date " + Quoted(r.Word(2)));
      sawStart = true;
    } else if (first == "pointer") {
      r.Words(2);
      header_.pointer = r.Number<int>(1, 0, 1) != 0;
    } else if (first == "file") {
      r.Words(3);
      if (header_.files.size() == kMaxDataFiles) r.Fail("more files than a directory holds");
      header_.files.push_back(DataFile{r.Name(1), r.Number<uint32_t>(2, 16)});
    } else {
      break;
    }
  }
  // The build and pointer lines may be absent, which leaves an empty build and `pointer` true.
  if (!sawStart || header_.program.empty()) throw RecordingError{"the heading is incomplete"};
  // Every entry once, to find a broken one now and the end; then back to the first.
  Rewind();
  for (Entry entry; Next(entry);) {
  }
  Rewind();
}

// clear comes first because reading to the end leaves error bits set, and seekg does not move a
// failed stream. previous_ returns to zero since the first entry is placed relative to that;
// ending_ is kept, so it stays known while the entries are read again.
void RecordingReader::Rewind() {
  in_->clear();
  in_->seekg(entriesStart_);
  if (!*in_) throw RecordingError{"the recording cannot be read again from its start"};
  lineNumber_ = entriesLine_;
  previous_ = Position{};
}

// False comes at an end line and also where the file stops without one; only the first sets
// ending_.
bool RecordingReader::Next(Entry& entry) {
  const LineReader r(words_, [this](const std::string& why) { Fail(why); });
  if (!NextLine()) return false;
  if (r.Word(0) == "end") {
    r.Words(4);
    const Ending ending{r.Number<uint64_t>(1, previous_.idle, kMaxIdlePoints),
                        r.Number<uint32_t>(2, 16), r.Number<uint32_t>(3, 16)};
    // Reading on overwrites the words, so the ending is converted before this; blank lines after
    // it are accepted.
    if (NextLine()) Fail("text after the end");
    ending_ = ending;
    return false;
  }
  entry = ParseEntry(r, previous_);
  previous_ = entry.at;
  return true;
}

Recording ParseRecording(std::istream& in) {
  RecordingReader reader(in);
  Recording rec;
  rec.header = reader.header();
  // Known before any entry is read here, because the constructor has already passed over the whole
  // stream.
  rec.ending = reader.ending();
  for (Entry entry; reader.Next(entry);) rec.entries.push_back(std::move(entry));
  return rec;
}

}  // namespace platform::record
