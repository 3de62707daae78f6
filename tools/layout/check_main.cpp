// SPDX-License-Identifier: GPL-3.0-or-later
// morvant-layout-check SOURCE DIST BAR: reads the compiled track, assignment and picture
// files and the overview bar, and names every fault found. Exit status 1 on any fault.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/layout/assignment_file.h"
#include "tools/layout/layout_check.h"
#include "tools/layout/layout_source.h"
#include "tools/layout/track_file.h"

using namespace morvant::layout;

namespace {

// Gathers the compiled files into one CompiledFiles, has CheckAll examine them together with the
// source, and prints the faults. The stages share one fault list and the run goes on after a
// failed read, so one unreadable file does not hide faults found elsewhere. A part whose file
// cannot be read keeps its default value and goes into CheckAll like that.
bool Read(const std::string& path, std::string& bytes, std::vector<std::string>& faults) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    faults.push_back(path + ": cannot be read");
    return false;
  }
  std::stringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: morvant-layout-check SOURCE DIST BAR\n");
    return 2;
  }
  std::string dist = argv[2];
  std::vector<std::string> faults;
  LayoutSource src = ReadLayoutSource(argv[1], faults);
  CompiledFiles files;
  std::string bytes;
  if (Read(dist + "/MORVANT.TBL", bytes, faults)) files.tables = ReadTrackFile(bytes, faults);
  if (Read(dist + "/MORVANT.MIS", bytes, faults)) files.records = SplitRecords(bytes, faults);
  for (int n = 1; n <= 3; ++n) {
    // The entry is added before the read, so a picture that cannot be read leaves an empty string
    // and the later ones keep their index: picture 3 stays at index 2.
    files.pictures.emplace_back();
    Read(dist + "/MORVANT.PS" + std::to_string(n), files.pictures.back(), faults);
  }
  Read(argv[3], files.overviewBar, faults);
  CheckAll(src, files, faults);
  for (const std::string& f : faults) std::printf("%s\n", f.c_str());
  if (faults.empty()) {
    std::printf(
        "layout ok: %d segments, %d switches, %d signals, %d posts, %zu assignment records\n",
        files.tables.segmentCount, files.tables.switchCount, files.tables.signalCount,
        files.tables.postCount, files.records.size());
    return 0;
  }
  std::printf("%zu faults\n", faults.size());
  return 1;
}
