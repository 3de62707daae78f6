// SPDX-License-Identifier: GPL-3.0-or-later
// morvant-layoutc SOURCE DIST GEN PREVIEW: compiles the layout source into the track
// file, the assignment file, the three picture files and the overview bar, and renders
// the preview images. Refuses a faulty source with the faults named.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/layout/layout_roles.h"
#include "tools/layout/assignment_file.h"
#include "tools/layout/layout_build.h"
#include "tools/layout/layout_source.h"
#include "tools/layout/png_file.h"
#include "tools/layout/scene_preview.h"
#include "tools/layout/schematic_picture.h"
#include "tools/layout/track_file.h"

using namespace morvant::layout;

namespace {

bool Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::fprintf(stderr, "morvant-layoutc: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

Canvas Crop(const Canvas& c, int x0, int width) {
  Canvas out(width, c.height, 0);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < width; ++x) out.Set(x, y, c.Get(x0 + x, y));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: morvant-layoutc SOURCE DIST GEN PREVIEW\n");
    return 2;
  }
  std::string dist = argv[2], gen = argv[3], preview = argv[4];
  std::vector<std::string> errors;
  LayoutSource src = ReadLayoutSource(argv[1], errors);
  TrackTables tables;
  std::vector<MisRecord> records;
  if (errors.empty()) tables = BuildTables(src, errors);
  if (errors.empty()) records = BuildAssignmentRecords(src, errors);
  if (!errors.empty()) {
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
  }
  Canvas schematic = DrawSchematic(src, tables);
  Canvas bar = DrawOverviewBar(src, tables);
  bool ok = Write(dist + "/MORVANT.TBL", WriteTrackFile(tables)) &&
            Write(dist + "/MORVANT.MIS", JoinRecords(records));
  for (int n = 1; n <= 3; ++n)
    ok = ok && Write(dist + "/MORVANT.PS" + std::to_string(n), PictureFile(schematic, n));
  ok = ok && Write(gen + "/overview_bar.bin", std::string(bar.pixels.begin(), bar.pixels.end()));
  ok = ok && WritePng(preview + "/schematic.png", schematic) &&
       WritePng(preview + "/overview_bar.png", bar, 2);
  for (int n = 1; n <= 3; ++n)
    ok = ok && WritePng(preview + "/MORVANT.PS" + std::to_string(n) + ".png",
                        Crop(schematic, (n - 1) * 960, 1920));
  // Close-ups at double size, a quarter of the line each, for reading the details.
  for (int n = 0; n < 4; ++n)
    ok = ok && WritePng(preview + "/schematic_" + std::to_string(n + 1) + ".png",
                        Crop(schematic, n * 960, 960), 2);
  // The west yard at set-up: the train on the yard main, cars on the first five places.
  std::map<int, int> vehicles = {{morvant::roles::kCabooseStart, 9}, {morvant::roles::kEngineStart, 10}};
  for (size_t car = 1; car <= morvant::roles::kYardPlaces.size(); ++car)
    vehicles[morvant::roles::kYardPlaces[car - 1]] = static_cast<int>(car);
  Canvas scene = DrawScenePreview(schematic, tables, vehicles, {morvant::roles::kCouplingStart});
  ok = ok && WritePng(preview + "/west_yard_train.png", Crop(scene, 0, 1280), 2) &&
       WritePng(preview + "/scene.png", scene) &&
       WritePng(preview + "/switches.png", DrawSwitchSheet(schematic, tables), 2) &&
       WritePng(preview + "/signals.png", DrawSignalSheet(schematic, tables), 3);
  return ok ? 0 : 1;
}
