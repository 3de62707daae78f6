// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/layout/track_file.h"

#include <cctype>
#include <sstream>

namespace morvant::layout {
namespace {

// Puts commas between values only, so a row has no trailing comma and ends with CRLF.
void Row(std::ostringstream& out, std::initializer_list<int> values) {
  bool first = true;
  for (int v : values) {
    if (!first) out << ',';
    out << v;
    first = false;
  }
  out << "\r\n";
}

}  // namespace

// The sections carry no names: a reader knows them only by position, so the order cursor,
// switches, signals, posts, segments must match the calls in ReadTrackFile.
std::string WriteTrackFile(const TrackTables& t) {
  std::ostringstream out;
  // Breaks the line after every sixteenth number, giving eight lines of 16.
  for (int i = 0; i < 128; ++i) out << t.cursor[i] << (i % 16 == 15 ? "\r\n" : ",");
  for (int n = 1; n <= t.switchCount; ++n) {
    const auto& s = t.sw[n];
    // The record number and 13 values; adding or moving one means changing the field count and the
    // store in ReadTrackFile too.
    Row(out, {n, s.hitX, s.hitY, s.points, s.routeA, s.routeB, s.state, s.stateA, s.stateB,
              s.slopeA, s.slopeB, s.signal[0], s.signal[1], s.signal[2]});
  }
  // A zero where a record number is due closes the section, which is why records count from 1.
  out << "0\r\n";
  for (int n = 1; n <= t.signalCount; ++n) {
    const auto& s = t.sig[n];
    Row(out, {n, s.x, s.y, s.aspect, s.seg, s.code});
  }
  out << "0\r\n";
  for (int n = 1; n <= t.postCount; ++n) {
    const auto& p = t.post[n];
    Row(out, {n, p.seg, p.kind, p.x, p.y});
  }
  out << "0\r\n";
  for (int n = 1; n <= t.segmentCount; ++n) {
    const auto& s = t.seg[n];
    Row(out, {n, s.x, s.y, s.slope, s.left, s.right});
  }
  out << "0\r\n";
  return out.str();
}

namespace {

// Keeps references to the text and the error list, so both must outlive it.
class NumberStream {
 public:
  NumberStream(const std::string& text, std::vector<std::string>& errors)
      : text_(text), errors_(errors) {}

  bool AtEnd() {
    Skip();
    return pos_ >= text_.size();
  }

  // Returns false with no error at the end of the text. A bad word is reported and moves the
  // position to the end, so later reads fail without parsing the rest.
  bool Next(int& out) {
    Skip();
    if (pos_ >= text_.size()) return false;
    size_t start = pos_;
    if (text_[pos_] == '-' || text_[pos_] == '+') ++pos_;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    // The word is empty or a bare sign when no digit follows; stol then throws and the catch
    // reports it. "12x" yields 12 first, and the next call fails at the x.
    std::string word = text_.substr(start, pos_ - start);
    try {
      size_t used = 0;
      long v = std::stol(word, &used);
      if (used != word.size() || v < -32768 || v > 32767) throw std::out_of_range("");
      out = static_cast<int>(v);
      return true;
    } catch (...) {
      errors_.push_back("track file: '" + word + "' at byte " + std::to_string(start) +
                        " is not a 16-bit number");
      pos_ = text_.size();
      return false;
    }
  }

 private:
  // Separators are skipped as a run, so "1,,2" reads as 1 and 2, not as an empty field between
  // them.
  void Skip() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ',' || std::isspace(static_cast<unsigned char>(text_[pos_]))))
      ++pos_;
  }
  const std::string& text_;
  std::vector<std::string>& errors_;
  size_t pos_ = 0;
};

}  // namespace

TrackTables ReadTrackFile(const std::string& text, std::vector<std::string>& errors) {
  TrackTables t;
  NumberStream in(text, errors);
  for (int i = 0; i < 128; ++i) {
    int v = 0;
    if (!in.Next(v)) {
      errors.push_back("track file: the cursor preamble ends early");
      return t;
    }
    t.cursor[i] = static_cast<int16_t>(v);
  }
  // Reads one section; fields holds the numbers after the record number.
  auto section = [&](const char* name, int capacity, int fields, auto store) {
    int count = 0;
    while (!in.AtEnd()) {
      int n = 0;
      if (!in.Next(n) || n == 0) break;
      // Checked before store, which uses n directly as a table index.
      if (n < 1 || n > capacity) {
        errors.push_back(std::string("track file: ") + name + " record " + std::to_string(n) +
                         " is outside 1.." + std::to_string(capacity));
        return count;
      }
      std::vector<int> f(fields);
      for (int& v : f)
        if (!in.Next(v)) {
          errors.push_back(std::string("track file: the file ends inside ") + name + " record " +
                           std::to_string(n));
          return count;
        }
      store(n, f);
      // The count is the last record number stored, not a tally: records 1 and 3 give 3.
      count = n;
    }
    return count;
  };
  t.switchCount = section("switch", kMaxSwitches, 13, [&](int n, const std::vector<int>& f) {
    auto& s = t.sw[n];
    // Filled by position: f[0] is hitX, f[10] to f[12] are the signals, and the closing true marks
    // the record as present.
    s = {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], {f[10], f[11], f[12]}, true};
  });
  t.signalCount = section("signal", kMaxSignals, 5, [&](int n, const std::vector<int>& f) {
    t.sig[n] = {f[0], f[1], f[2], f[3], f[4], true};
  });
  t.postCount = section("post", kMaxPosts, 4, [&](int n, const std::vector<int>& f) {
    t.post[n] = {f[0], f[1], f[2], f[3], true};
  });
  t.segmentCount = section("segment", kMaxSegments, 5, [&](int n, const std::vector<int>& f) {
    t.seg[n] = {f[0], f[1], f[2], f[3], f[4], true};
  });
  return t;
}

}  // namespace morvant::layout
