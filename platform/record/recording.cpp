/*
 * Turns a recording into lines of text and back. HeaderText, EntryLine and EndingLine write the
 * heading, the entries and the closing line; ParseRecording reads them in one pass, telling them
 * apart by their first word. An entry's position is stored relative to the one before it, so
 * writer and reader must both carry the previous position along in order. Event and FromEvent
 * convert between input entries and host events. Malformed text ends the parse with a
 * RecordingError.
 */
#include "platform/record/recording.h"

#include <charconv>
#include <cstdio>
#include <sstream>

namespace platform::record {
namespace {

using Kind = Entry::Kind;

// Eight digits with leading zeros, plus the closing null, fill the nine bytes exactly.
std::string Hex(uint32_t v) {
  char buffer[9];
  std::snprintf(buffer, sizeof buffer, "%08x", v);
  return buffer;
}

// The words of one line.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// One line split at white space, read by field index. It keeps the line's number so that each
// failure can say where it happened.
class LineReader {
 public:
  LineReader(int number, const std::string& line) : number_(number), words_(Words(line)) {}
  size_t size() const { return words_.size(); }
  const std::string& Word(size_t i) const {
    // A line that is too short becomes an error here, so callers can ask for a field without
    // checking size first.
    if (i >= words_.size()) Fail("too few fields");
    return words_[i];
  }
  template <typename T>
  T Number(size_t i, int base = 10) const {
    const std::string& w = Word(i);
    T value{};
    // The whole word must be used up, so 12x is refused. A value that does not fit T is refused as
    // well: 256 fails for uint8_t, and a minus sign fails for unsigned types.
    const auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), value, base);
    if (ec != std::errc{} || ptr != w.data() + w.size()) Fail("not a number: " + w);
    return value;
  }
  double Real(size_t i) const {
    const std::string& w = Word(i);
    char* end = nullptr;
    const double v = std::strtod(w.c_str(), &end);
    if (end != w.c_str() + w.size()) Fail("not a number: " + w);
    return v;
  }
  [[noreturn]] void Fail(const std::string& why) const {
    throw RecordingError{"line " + std::to_string(number_) + ": " + why};
  }

 private:
  int number_;
  std::vector<std::string> words_;
};

// Reads a position written as idle.call. The idle part is a step from the previous entry, the call
// part is absolute: after 10.4, the word 3.2 means 13.2. With a step of 0 the call may stay equal
// but not fall, so 0.2 is refused after 10.4.
Position ParsePosition(const LineReader& r, const Position& previous) {
  const std::string& w = r.Word(0);
  const size_t dot = w.find('.');
  if (dot == std::string::npos) r.Fail("no position in " + w);
  // The halves become two words of a small reader. Its line number 0 never reaches the user,
  // because the catch below reports the failure again through r, which knows the real line. A
  // second dot stays in the second half and fails as a number.
  LineReader parts(0, w.substr(0, dot) + " " + w.substr(dot + 1));
  Position p;
  try {
    p.idle = previous.idle + parts.Number<uint64_t>(0);
    p.call = parts.Number<uint64_t>(1);
  } catch (const RecordingError&) {
    r.Fail("bad position " + w);
  }
  if (p.idle == previous.idle && p.call < previous.call) r.Fail("position goes back: " + w);
  return p;
}

Entry ParseEntry(const LineReader& r, const Position& previous) {
  Entry e;
  e.at = ParsePosition(r, previous);
  const std::string& kind = r.Word(1);
  if (kind.size() != 1) r.Fail("unknown entry " + kind);
  // The letter is the enum's own value, as EntryLine writes it. The cast accepts letters that name
  // no kind; the default case below refuses them.
  e.kind = static_cast<Kind>(kind[0]);
  switch (e.kind) {
    case Kind::Key:
      e.a = r.Number<uint8_t>(2);
      e.b = r.Number<uint8_t>(3);
      // The repeat mark is optional: EntryLine writes the r only for a repeated key, so a line of
      // four fields is a first press.
      e.flag = r.size() > 4 && r.Word(4) == "r";
      break;
    case Kind::Move:
      e.a = r.Number<int>(2);
      e.b = r.Number<int>(3);
      break;
    case Kind::Buttons:
    case Kind::Screen:
      e.a = r.Number<int>(2);
      break;
    case Kind::Quit:
      break;
    case Kind::SoundWait:
      e.a = r.Number<int>(2);
      e.b = r.Number<int64_t>(3);
      break;
    case Kind::TimeJump:
      e.b = r.Number<int64_t>(2);
      break;
    case Kind::ChildStart:
      e.text = r.Word(2);
      break;
    case Kind::ChildEnd:
      e.text = r.Word(2);
      e.a = r.Number<int>(3);
      e.b = r.Number<int>(4);
      break;
    case Kind::Check:
      e.screen = r.Number<uint32_t>(2, 16);
      e.state = r.Number<uint32_t>(3, 16);
      break;
    default:
      r.Fail("unknown entry " + kind);
  }
  return e;
}

// True only when all three numbers were read: 2001-02-03 gives year 2001, month 2, day 3.
bool ParseDate(const std::string& text, Date& date) {
  return std::sscanf(text.c_str(), "%d-%d-%d", &date.year, &date.month, &date.day) == 3;
}

}  // namespace

// Meaningful for input entries only: a kind other than Key, Move or Buttons comes out as Quit,
// even a Check or a ChildEnd.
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

// The position is not set here; the caller has to fill in `at` before the entry is written.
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

// The program, build and file names must contain no white space, because ParseRecording takes a
// single word for each.
std::string HeaderText(const Header& h) {
  char start[64];
  // 17 significant digits are enough for a double to read back as exactly the same value.
  std::snprintf(start, sizeof start, "start %.17g %04d-%02d-%02d\n", h.startTimeOfDay,
                h.startDate.year, h.startDate.month, h.startDate.day);
  std::string text = std::string(kMagic) + " " + std::to_string(kFormatVersion) + "\n";
  text += "program " + h.program + "\nbuild " + h.build + "\n" + start;
  text += std::string("pointer ") + (h.pointer ? "1" : "0") + "\n";
  for (const DataFile& f : h.files) text += "file " + f.name + " " + Hex(f.checksum) + "\n";
  return text;
}

// Writes what ParseEntry reads, field for field, so the two switches must change together.
// `previous` must be the position of the entry written just before: 13.2 after 10.4 is written as
// 3.2.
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

// The idle count is a total here, not a step from the last entry.
std::string EndingLine(const Ending& ending) {
  return "end " + std::to_string(ending.idlePoints) + " " + Hex(ending.screen) + " " +
         Hex(ending.state) + "\n";
}

// Reads to the end line or to where the text stops. Without an end line `ending` stays empty, so a
// recording that was cut short still loads with the entries it has.
Recording ParseRecording(std::istream& in) {
  Recording rec;
  std::string line;
  int number = 0;
  Position previous;
  bool sawStart = false;
  while (std::getline(in, line)) {
    ++number;
    // getline reports the end of the stream here only if no newline closed the line. The piece is
    // dropped because a number cut in half could still parse as a smaller one.
    if (in.eof()) break;  // no newline: the writer stopped in the middle of this line
    const LineReader r(number, line);
    // Blank lines are skipped but have been counted, so error messages keep the file's own
    // numbering.
    if (r.size() == 0) continue;
    const std::string& first = r.Word(0);
    if (number == 1) {
      if (first != kMagic) r.Fail("not a recording");
      // The format is checked before the other lines are read, so a recording of another format
      // fails with this message and not with some odd field error.
      if (r.Number<int>(1) != kFormatVersion) {
        r.Fail("a recording of format " + r.Word(1) + "; this build reads format " +
               std::to_string(kFormatVersion));
      }
    } else if (rec.ending) {
      r.Fail("text after the end");
    } else if (first == "program") {
      rec.header.program = r.Word(1);
    } else if (first == "build") {
      rec.header.build = r.Word(1);
    } else if (first == "start") {
      rec.header.startTimeOfDay = r.Real(1);
      if (!ParseDate(r.Word(2), rec.header.startDate)) r.Fail("bad date " + r.Word(2));
      sawStart = true;
    } else if (first == "pointer") {
      rec.header.pointer = r.Number<int>(1) != 0;
    } else if (first == "file") {
      rec.header.files.push_back(DataFile{r.Word(1), r.Number<uint32_t>(2, 16)});
    } else if (first == "end") {
      rec.ending = Ending{r.Number<uint64_t>(1), r.Number<uint32_t>(2, 16),
                          r.Number<uint32_t>(3, 16)};
    } else {
      // A first word that is none of the keywords has to be a position; ParsePosition refuses it
      // if it has no dot.
      rec.entries.push_back(ParseEntry(r, previous));
      // Moves on only after a successful parse; the next entry's step is added to this position.
      previous = rec.entries.back().at;
    }
  }
  if (number == 0) throw RecordingError{"empty file"};
  // Only the start line and the program name are required; a missing build, pointer or file line
  // keeps the header's default.
  if (!sawStart || rec.header.program.empty()) throw RecordingError{"the heading is incomplete"};
  return rec;
}

}  // namespace platform::record
