// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/layout/scene_preview.h"

#include <algorithm>
#include <string>

#include "game/devices/sprites/sprite_set.h"
#include "tools/layout/colour_vision.h"
#include "tools/layout/layout_build.h"

namespace morvant::layout {

void PutPicture(Canvas& c, int n, int col, int line, sprites::LampSet lamps) {
  ForPicture(n, col, line, [&](int x, int y, int colour) { c.Set(x, y, colour); }, lamps);
}

Canvas SignalCloseUp(const Canvas& schematic, const TrackTables& t, int signal, int aspect,
                     sprites::LampSet lamps) {
  const auto& s = t.sig[signal];
  const sprites::Picture& lamp = sprites::Get(aspect, lamps);
  // Signals keep x in pixels, so it is divided down to a column; the y - 2 must match
  // DrawScenePreview and PutCell, or the close-up would show the lamp out of place.
  const int col = s.x / 8, line = s.y - 2;
  // Schematic position of the close-up's top-left pixel, chosen so that the picture's middle lands
  // on pixel 5 of 11. A picture 8 wide starting at x 80 gives 80 + 4 - 5 = 79.
  const int x0 = (col + lamp.columnOffset) * 8 + lamp.width / 2 - kLampCloseUp / 2;
  const int y0 = line + lamp.lineOffset + lamp.rows / 2 - kLampCloseUp / 2;
  Canvas out(kLampCloseUp, kLampCloseUp, 0);
  for (int y = 0; y < kLampCloseUp; ++y)
    for (int x = 0; x < kLampCloseUp; ++x) {
      const int sx = x0 + x, sy = y0 + y;
      // Canvas::Get does not check its arguments, so this test must come first; near an edge the
      // pixels left over keep the fill, 0.
      if (sx >= 0 && sy >= 0 && sx < schematic.width && sy < schematic.height)
        out.Set(x, y, schematic.Get(sx, sy));
    }
  ForPicture(aspect, col, line, [&](int x, int y, int colour) { out.Set(x - x0, y - y0, colour); },
             lamps);
  return out;
}

RgbImage DrawSignalSheet(const Canvas& schematic, const TrackTables& t) {
  constexpr int kGap = 2, kGroupGap = 8, kSetGap = 24;
  constexpr int kAspects = sprites::kLampCount;
  // With three aspects a group is 3 * 13 + 8 = 47 pixels wide, so the second aspect of the second
  // way of seeing starts at 47 + 13 = 60 in the left half.
  const int group = kAspects * (kLampCloseUp + kGap) + kGroupGap;
  const int set = static_cast<int>(kVisions.size()) * group + kSetGap;
  const int rowHeight = kLampCloseUp + kGap;
  RgbImage sheet(2 * set, std::max(t.signalCount, 1) * rowHeight);
  const sprites::LampSet sets[2] = {sprites::LampSet::kShapes, sprites::LampSet::kPlain};
  for (int i = 1; i <= t.signalCount; ++i) {
    // A missing number leaves its row black, which keeps signal i on row i - 1.
    if (!t.sig[i].exists) continue;
    for (int k = 0; k < 2; ++k)
      for (size_t v = 0; v < kVisions.size(); ++v)
        for (int aspect = 1; aspect <= kAspects; ++aspect) {
          const Canvas c = SignalCloseUp(schematic, t, i, aspect, sets[k]);
          const int left = k * set + static_cast<int>(v) * group + (aspect - 1) * (kLampCloseUp + kGap);
          const int top = (i - 1) * rowHeight;
          for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) sheet.Set(left + x, top + y, SeenAs(c.Get(x, y), kVisions[v]));
        }
  }
  return sheet;
}

namespace {

// A switch's signals as a position sets them: 1, 1, 3 at home, else 2, 3, 1.
std::map<int, int> AspectsFor(const TrackTables::Sw& w, int state, int homeState) {
  const bool home = state == homeState;
  const int aspects[3] = {home ? 1 : 2, home ? 1 : 3, home ? 3 : 1};
  std::map<int, int> out;
  for (int k = 0; k < 3; ++k)
    if (w.signal[k] > 0) out[w.signal[k]] = aspects[k];
  return out;
}

constexpr int kCellWidth = 80, kCellHeight = 64, kLabelHeight = 12, kPairGap = 4,
              kSwitchGap = 16, kSwitchesPerRow = 5, kRowGap = 8;

// One position of one switch: the schematic around its points with the switch's
// picture for that position and every lamp, its own signals set as the position sets them.
void PutCell(Canvas& sheet, int left, int top, const Canvas& schematic, const TrackTables& t,
             int s, int state) {
  const auto& w = t.sw[s];
  // Each cell draws on its own copy, as the pictures of one position would otherwise still show in
  // the next.
  Canvas scene = schematic;
  PutPicture(scene, state, w.hitX, w.hitY - 12);
  const std::map<int, int> own = AspectsFor(w, state, w.state);
  for (int i = 1; i <= t.signalCount; ++i) {
    if (!t.sig[i].exists) continue;
    // Signals of other switches keep the aspect the tables give them.
    auto it = own.find(i);
    PutPicture(scene, it == own.end() ? t.sig[i].aspect : it->second, t.sig[i].x / 8, t.sig[i].y - 2);
  }
  const int pointsX = t.seg[w.points].x * 8, trackY = TrackLine(t.seg[w.points]);
  const bool right = t.seg[w.routeA].x > t.seg[w.points].x;
  // The points sit 24 pixels in from the side away from the routes, leaving 56 for the routes.
  // Points at x 800 show 776 to 855 when the routes leave right, 744 to 823 when they leave left.
  const int x0 = right ? pointsX - 24 : pointsX - kCellWidth + 24, y0 = trackY - kCellHeight / 2;
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x) {
      const int sx = x0 + x, sy = y0 + y;
      const bool inside = sx >= 0 && sy >= 0 && sx < scene.width && sy < scene.height;
      sheet.Set(left + x, top + y, inside ? scene.Get(sx, sy) : colour::kDistrict);
    }
  const std::string label =
      std::to_string(s) + (state == w.stateA ? "A" : "B") + (state == w.state ? " HOME" : "");
  DrawText(sheet, left, top - kLabelHeight + 1, label, colour::kText);
}

}  // namespace

Canvas DrawSwitchSheet(const Canvas& schematic, const TrackTables& t) {
  const int pairWidth = 2 * kCellWidth + kPairGap, rowHeight = kLabelHeight + kCellHeight + kRowGap;
  // Rounds up: 21 switches need (21 + 4) / 5 = 5 rows.
  const int rows = (t.switchCount + kSwitchesPerRow - 1) / kSwitchesPerRow;
  Canvas sheet(kSwitchesPerRow * (pairWidth + kSwitchGap), std::max(rows, 1) * rowHeight, 8);
  for (int s = 1; s <= t.switchCount; ++s) {
    if (!t.sw[s].exists) continue;
    // Switch 7 has remainder 1 and quotient 1: left is 180 + 8 = 188 and top is 84 + 12 = 96,
    // below the label's strip.
    const int left = ((s - 1) % kSwitchesPerRow) * (pairWidth + kSwitchGap) + kSwitchGap / 2;
    const int top = ((s - 1) / kSwitchesPerRow) * rowHeight + kLabelHeight;
    PutCell(sheet, left, top, schematic, t, s, t.sw[s].stateA);
    PutCell(sheet, left + kCellWidth + kPairGap, top, schematic, t, s, t.sw[s].stateB);
  }
  return sheet;
}

Canvas DrawScenePreview(const Canvas& schematic, const TrackTables& t,
                        const std::map<int, int>& vehicles, const std::vector<int>& couplers) {
  Canvas c = schematic;
  for (int s = 1; s <= t.switchCount; ++s) PutPicture(c, t.sw[s].state, t.sw[s].hitX, t.sw[s].hitY - 12);
  for (int i = 1; i <= t.signalCount; ++i) PutPicture(c, t.sig[i].aspect, t.sig[i].x / 8, t.sig[i].y - 2);
  for (int seg : couplers) PutPicture(c, 9, t.seg[seg].x, t.seg[seg].y - 12);
  // Vehicles go on last and so cover the points, lamps and couplers they overlap.
  for (auto [seg, v] : vehicles) {
    const auto& s = t.seg[seg];
    // Each slope value has its own ten pictures, the engine's first: at slope 0 the engine is 10
    // and car 3 is 13; at slope 1 the caboose is 29.
    PutPicture(c, 10 * s.slope + (v == 10 ? 0 : v) + 10, s.x, s.y - 12);
  }
  return c;
}

}  // namespace morvant::layout
