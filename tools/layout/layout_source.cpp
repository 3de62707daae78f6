// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/layout/layout_source.h"

#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace morvant::layout {
namespace {

// Splits a line into words; "quoted text" is one word (without the quotes).
std::vector<std::string> Words(const std::string& line, bool& unterminated) {
  // A quote opens quoted text only where a word starts, and a '#' inside quotes is kept. Outside
  // quotes '#' ends the line even straight after a word: track#x gives just track.
  std::vector<std::string> out;
  unterminated = false;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '#') break;
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        unterminated = true;
        return out;
      }
      out.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    size_t end = i;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) &&
           line[end] != '#')
      ++end;
    out.push_back(line.substr(i, end - i));
    i = end;
  }
  return out;
}

// Expands "L10F3" into "LLLLLLLLLLFFF".
bool ExpandSteps(const std::string& steps, std::string& out) {
  out.clear();
  size_t i = 0;
  while (i < steps.size()) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(steps[i])));
    if (c != 'L' && c != 'U' && c != 'F') return false;
    ++i;
    int count = 0;
    bool digits = false;
    while (i < steps.size() && std::isdigit(static_cast<unsigned char>(steps[i]))) {
      count = count * 10 + (steps[i] - '0');
      digits = true;
      ++i;
      // Stopping above 1000 while still reading keeps count far from overflow, however many digits
      // follow.
      if (count > 1000) return false;
    }
    // A bare letter counts once, so LU2 becomes LUU, while L0 adds nothing.
    out.append(digits ? count : 1, c);
  }
  // Empty steps, or steps that expand to nothing such as L0, are refused.
  return !out.empty();
}

// Turns one line at a time into a definition. Line stores the words and the line number, then
// picks the handler by the first word. The handlers that append fill a local definition and add it
// to src_ only after its fields pass, so a faulty statement adds no entry and parsing goes on with
// the next line.
class Parser {
 public:
  Parser(LayoutSource& src, std::vector<std::string>& errors) : src_(src), errors_(errors) {}

  void Line(const std::string& text, int lineNo) {
    line_ = lineNo;
    bool unterminated = false;
    w_ = Words(text, unterminated);
    if (unterminated) return Fail("unterminated quoted text");
    if (w_.empty()) return;
    static const std::map<std::string, void (Parser::*)()> kStatements = {
        {"track", &Parser::Track},       {"link", &Parser::Link},
        {"foreign", &Parser::Foreign},   {"switch", &Parser::Switch},
        {"signal", &Parser::Signal},     {"post", &Parser::Post},
        {"industry", &Parser::Industry}, {"label", &Parser::Label},
        {"crossing", &Parser::Crossing}, {"platform", &Parser::Platform},
        {"district", &Parser::District}, {"through", &Parser::Through},
    };
    auto it = kStatements.find(w_[0]);
    if (it == kStatements.end()) return Fail("unknown statement '" + w_[0] + "'");
    (this->*(it->second))();
  }

 private:
  // Only records the message; the caller has to return by itself. line_ must already be set for
  // the current line.
  void Fail(const std::string& message) {
    errors_.push_back(src_.path + ":" + std::to_string(line_) + ": " + message);
  }

  bool Int(size_t i, int& out) {
    if (i >= w_.size()) {
      Fail("'" + w_[0] + "' needs more fields");
      return false;
    }
    try {
      size_t used = 0;
      long v = std::stol(w_[i], &used);
      // stol stops at the first character it can't use, so comparing used rejects 12x. The range
      // is that of a signed 16-bit number, and the throw sends both cases to the same message as
      // stol's own exceptions. out is left untouched on failure.
      if (used != w_[i].size() || v < -32768 || v > 32767) throw std::out_of_range("");
      out = static_cast<int>(v);
      return true;
    } catch (...) {
      Fail("'" + w_[i] + "' is not a number");
      return false;
    }
  }

  bool Text(size_t i, std::string& out) {
    if (i >= w_.size()) {
      Fail("'" + w_[0] + "' needs more fields");
      return false;
    }
    out = w_[i];
    return true;
  }

  bool Count(size_t n) {
    // n counts the keyword too, which is why the message subtracts one: Count(6) means five
    // fields.
    if (w_.size() != n) {
      Fail("'" + w_[0] + "' takes " + std::to_string(n - 1) + " fields, not " +
           std::to_string(w_.size() - 1));
      return false;
    }
    return true;
  }

  void Track() {
    TrackDef t;
    t.srcLine = line_;
    if (!Count(6) || !Text(1, t.name)) return;
    // 12-20 splits at the first dash into 12 and 20; a range that begins with a minus sign leaves
    // nothing before the dash and fails in stoi.
    size_t dash = w_[2].find('-');
    if (dash == std::string::npos) return Fail("track range must read FIRST-LAST");
    try {
      t.first = std::stoi(w_[2].substr(0, dash));
      t.last = std::stoi(w_[2].substr(dash + 1));
    } catch (...) {
      return Fail("track range must read FIRST-LAST");
    }
    if (!Int(3, t.col) || !Int(4, t.line)) return;
    if (!ExpandSteps(w_[5], t.steps)) return Fail("bad steps '" + w_[5] + "'");
    if (t.last < t.first) return Fail("track range runs backwards");
    // Both ends count, so 12-20 needs nine steps, for instance L6F3.
    if (static_cast<int>(t.steps.size()) != t.last - t.first + 1)
      return Fail("track " + t.name + " has " + std::to_string(t.last - t.first + 1) +
                  " segments but " + std::to_string(t.steps.size()) + " steps");
    src_.tracks.push_back(t);
  }

  void Link() {
    LinkDef l;
    l.srcLine = line_;
    // The checks run left to right and stop at the first failure, which has already reported
    // itself, so one bad link gives one message.
    if (Count(3) && Int(1, l.left) && Int(2, l.right)) src_.links.push_back(l);
  }

  void Foreign() {
    ForeignDef f;
    f.srcLine = line_;
    if (w_.size() == 4 && w_[3] != "above") return Fail("foreign name side must be 'above'");
    f.nameAbove = w_.size() == 4;
    if ((f.nameAbove || Count(3)) && Int(1, f.seg) && Text(2, f.text)) src_.foreign.push_back(f);
  }

  void Switch() {
    SwitchDef s;
    s.srcLine = line_;
    if (!Int(1, s.n) || !Int(2, s.points) || !Int(3, s.routeA) || !Int(4, s.routeB)) return;
    // Options may come in either order, and a repeated one overrides the earlier. In switch 3 40
    // 41 55 home b signals 7 8 9, i goes 5, 7, 11 and stops at the end. An option cut short
    // matches neither branch and is reported as unexpected.
    for (size_t i = 5; i < w_.size();) {
      if (w_[i] == "home" && i + 1 < w_.size()) {
        if (w_[i + 1] != "a" && w_[i + 1] != "b") return Fail("home must be a or b");
        s.homeB = w_[i + 1] == "b";
        i += 2;
      } else if (w_[i] == "signals" && i + 3 < w_.size()) {
        for (int k = 0; k < 3; ++k)
          if (!Int(i + 1 + k, s.signal[k])) return;
        i += 4;
      } else {
        return Fail("unexpected '" + w_[i] + "' in switch");
      }
    }
    src_.switches.push_back(s);
  }

  void Signal() {
    SignalDef s;
    s.srcLine = line_;
    if (!Count(6) || !Int(1, s.n) || !Int(2, s.seg) || !Int(3, s.code) || !Int(4, s.aspect)) return;
    if (w_[5] != "above" && w_[5] != "below") return Fail("signal side must be above or below");
    s.above = w_[5] == "above";
    src_.signals.push_back(s);
  }

  void Post() {
    PostDef p;
    p.srcLine = line_;
    if ((w_.size() != 4 && w_.size() != 5) || !Int(1, p.n) || !Int(2, p.seg))
      return Fail("post takes N SEGMENT left|right [above|below]");
    if (w_[3] != "left" && w_[3] != "right") return Fail("post kind must be left or right");
    p.kind = w_[3] == "left" ? 1 : 2;
    p.above = p.kind == 1;  // beside the track on the driver's side
    if (w_.size() == 5) {
      if (w_[4] != "above" && w_[4] != "below") return Fail("post side must be above or below");
      p.above = w_[4] == "above";
    }
    src_.posts.push_back(p);
  }

  // industry KEY "NAME" "LIST NAME" spots S... cars D... box X Y W H COLOUR
  void Industry() {
    IndustryDef d;
    d.srcLine = line_;
    if (!Int(1, d.sortKey) || !Text(2, d.name) || !Text(3, d.listName)) return;
    size_t i = 4;
    // Reads a keyword and the numbers after it, moving the shared i along so the next call starts
    // where this one stopped. The first word not starting with a digit ends the list, and an empty
    // list passes.
    auto list = [&](const char* word, std::vector<int>& out) {
      if (i >= w_.size() || w_[i] != word) {
        Fail(std::string("industry needs '") + word + "'");
        return false;
      }
      ++i;
      while (i < w_.size() && std::isdigit(static_cast<unsigned char>(w_[i][0]))) {
        int v = 0;
        if (!Int(i, v)) return false;
        out.push_back(v);
        ++i;
      }
      return true;
    };
    if (!list("spots", d.spots) || !list("cars", d.cars)) return;
    // i must now stand on box with exactly five fields behind it; this test also keeps the reads
    // below inside w_ and refuses trailing words.
    if (i + 6 != w_.size() || w_[i] != "box") return Fail("industry needs 'box X Y W H COLOUR'");
    if (!Int(i + 1, d.col) || !Int(i + 2, d.line) || !Int(i + 3, d.width) ||
        !Int(i + 4, d.height) || !Int(i + 5, d.colour))
      return;
    src_.industries.push_back(d);
  }

  void Label() {
    LabelDef l;
    l.srcLine = line_;
    if (Count(5) && Int(1, l.x) && Int(2, l.y) && Int(3, l.colour) && Text(4, l.text))
      src_.labels.push_back(l);
  }

  void Crossing() {
    CrossingDef c;
    c.srcLine = line_;
    if (Count(3) && Int(1, c.x) && Text(2, c.name)) src_.crossings.push_back(c);
  }

  // platform X Y W H "NAME" [left | name X Y]
  void Platform() {
    PlatformDef d;
    d.srcLine = line_;
    // The word count selects the form: 6 plain, 7 with left, 9 with a placed name. For another
    // count, Count(6) below fails and reports.
    const bool left = w_.size() == 7, placed = w_.size() == 9;
    if (left && w_[6] != "left") return Fail("platform name side must be 'left'");
    if (placed && w_[6] != "name") return Fail("platform name place must be 'name X Y'");
    if (!left && !placed && !Count(6)) return;
    if (!Int(1, d.x) || !Int(2, d.y) || !Int(3, d.width) || !Int(4, d.height) || !Text(5, d.name))
      return;
    d.nameLeft = left;
    d.namePlaced = placed;
    if (placed && (!Int(7, d.nameX) || !Int(8, d.nameY))) return;
    src_.platforms.push_back(d);
  }

  void District() {
    DistrictDef d;
    d.srcLine = line_;
    if (Count(5) && Int(1, d.n) && Int(2, d.fromCol) && Int(3, d.toCol) && Text(4, d.name))
      src_.districts.push_back(d);
  }

  void Through() {
    // Writes straight into src_; a bad number leaves the earlier value, and a later through
    // statement replaces it.
    if (Count(2)) Int(1, src_.throughCars);
  }

  LayoutSource& src_;
  std::vector<std::string>& errors_;
  std::vector<std::string> w_;
  int line_ = 0;
};

}  // namespace

LayoutSource ParseLayoutSource(const std::string& text, const std::string& path,
                               std::vector<std::string>& errors) {
  LayoutSource src;
  // Set before parsing, since Fail puts src_.path in front of its messages.
  src.path = path;
  Parser parser(src, errors);
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) parser.Line(line, ++lineNo);
  // Returned even after faults, holding the statements that passed; callers must look at errors to
  // know whether it is complete.
  return src;
}

LayoutSource ReadLayoutSource(const std::string& path, std::vector<std::string>& errors) {
  // Binary mode can leave a carriage return at the end of a line; Words skips it as white space.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ": cannot be read");
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParseLayoutSource(text.str(), path, errors);
}

}  // namespace morvant::layout
