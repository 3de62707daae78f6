// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the layout tests: the shipped source, edited copies of it, and compiling a
// source text all the way to the files the checker reads.
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/layout/assignment_file.h"
#include "tools/layout/layout_build.h"
#include "tools/layout/layout_check.h"
#include "tools/layout/layout_source.h"
#include "tools/layout/schematic_picture.h"
#include "tools/layout/track_file.h"

namespace morvant::layout::testing {

inline std::string ShippedSource() {
  std::ifstream in(std::string(MORVANT_SOURCE) + "/data/layout/morvant.layout");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The shipped source with one line replaced (the whole line that starts with `from`).
inline std::string Edited(const std::string& from, const std::string& to) {
  std::string text = ShippedSource();
  size_t at = text.find(from);
  if (at == std::string::npos) return "missing fixture line: " + from;
  size_t end = text.find('\n', at);
  return text.substr(0, at) + to + text.substr(end);
}

struct Compiled {
  LayoutSource src;
  CompiledFiles files;
  std::vector<std::string> errors;  // the compiler's refusals
};

// Compiles like morvant-layoutc and reads the track file back like the checker.
inline Compiled Compile(const std::string& text) {
  Compiled c;
  c.src = ParseLayoutSource(text, "test.layout", c.errors);
  if (!c.errors.empty()) return c;
  TrackTables tables = BuildTables(c.src, c.errors);
  std::vector<MisRecord> records = BuildAssignmentRecords(c.src, c.errors);
  if (!c.errors.empty()) return c;
  std::vector<std::string> readErrors;
  c.files.tables = ReadTrackFile(WriteTrackFile(tables), readErrors);
  c.errors.insert(c.errors.end(), readErrors.begin(), readErrors.end());
  c.files.records = records;
  Canvas schematic = DrawSchematic(c.src, tables);
  for (int n = 1; n <= 3; ++n) c.files.pictures.push_back(PictureFile(schematic, n));
  Canvas bar = DrawOverviewBar(c.src, tables);
  c.files.overviewBar.assign(bar.pixels.begin(), bar.pixels.end());
  return c;
}

// The checker's faults for a source text, or the compiler's refusals.
inline std::vector<std::string> CheckText(const std::string& text) {
  Compiled c = Compile(text);
  if (!c.errors.empty()) return c.errors;
  std::vector<std::string> faults;
  CheckAll(c.src, c.files, faults);
  return faults;
}

inline bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

}  // namespace morvant::layout::testing
