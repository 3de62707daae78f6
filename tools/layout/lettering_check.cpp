// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/layout/lettering_check.h"

#include <algorithm>
#include <set>

#include "game/layout/state.h"
#include "tools/layout/layout_build.h"
#include "tools/layout/lettering.h"
#include "tools/layout/scene_preview.h"
#include "tools/layout/schematic_picture.h"

namespace morvant::layout {
namespace {

// Every name keeps this many pixels of clear ground round its glyph cells.
constexpr int kMargin = 1;
constexpr int kNothing = -1;

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // inclusive
  bool Meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
  bool Within(const Box& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
};

Box Around(const Lettering& l) {
  return {l.x - kMargin, l.y - kMargin, l.x + l.Width() - 1 + kMargin,
          l.y + kGlyphHeight - 1 + kMargin};
}

// The names' boxes laid out pixel by pixel, and every name something was drawn over,
// with what it was.
struct Hits {
  const std::vector<Lettering>& names;
  std::vector<int> owner = std::vector<int>(size_t(kSchematicWidth) * kSchematicHeight, kNothing);
  std::set<std::pair<int, std::string>> found;

  explicit Hits(const std::vector<Lettering>& n) : names(n) {
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
      Box b = Around(names[i]);
      for (int y = std::max(b.y0, 0); y <= std::min(b.y1, kSchematicHeight - 1); ++y)
        for (int x = std::max(b.x0, 0); x <= std::min(b.x1, kSchematicWidth - 1); ++x)
          owner[size_t(y) * kSchematicWidth + x] = i;
    }
  }
  // Ground marks (roads, district edges) do not count under a name that clears its ground.
  void Mark(int x, int y, const std::string& what, bool ground = false) {
    if (x < 0 || y < 0 || x >= kSchematicWidth || y >= kSchematicHeight) return;
    int i = owner[size_t(y) * kSchematicWidth + x];
    if (i != kNothing && !(ground && names[i].clearsGround)) found.insert({i, what});
  }
  void Picture(int n, int col, int line, const std::string& what) {
    ForPicture(n, col, line, [&](int x, int y, int) { Mark(x, y, what); });
  }
};

void CoverRailway(const LayoutSource& src, const TrackTables& t, Hits& hits) {
  constexpr int kUnpainted = 0xff;
  Canvas railway(kSchematicWidth, kSchematicHeight, kUnpainted);
  DrawRailway(src, t, railway);
  for (int y = 0; y < railway.height; ++y)
    for (int x = 0; x < railway.width; ++x)
      if (railway.Get(x, y) != kUnpainted) hits.Mark(x, y, "the track, a signal mast or a post");
}

// The roads across the line and the dashed edges between the districts.
void CoverGround(const LayoutSource& src, Hits& hits) {
  for (const CrossingDef& x : src.crossings)
    for (int y = 0; y < kSchematicHeight; ++y)
      for (int dx = -7; dx <= 6; ++dx) hits.Mark(x.x + dx, y, "the road " + x.name, true);
  for (const DistrictDef& d : src.districts)
    if (d.fromCol > 0)
      for (int y = 0; y < kSchematicHeight; ++y)
        for (int dx = 0; dx < 2; ++dx) hits.Mark(d.fromCol * 8 + dx, y, "the district edge", true);
}

// Both pictures of every switch, every aspect of every lamp.
void CoverSwitchesAndLamps(const TrackTables& t, Hits& hits) {
  for (int s = 1; s <= t.switchCount; ++s) {
    const auto& w = t.sw[s];
    if (!w.exists) continue;
    for (int state : {w.stateA, w.stateB})
      hits.Picture(state, w.hitX, w.hitY - 12, "switch " + std::to_string(s));
  }
  for (int i = 1; i <= t.signalCount; ++i) {
    const auto& g = t.sig[i];
    if (!g.exists) continue;
    for (int aspect : {kAspectClear, kAspectCaution, kAspectStop})
      hits.Picture(aspect, g.x / 8, g.y - 2, "signal " + std::to_string(i));
  }
}

// A vehicle of the local or of the other train, or a coupler, can stand on any segment:
// each of their pictures for the segment's slope, where the scene puts it. On a switch's
// points the slope is the one of the route the switch is lined for.
void CoverVehicles(const TrackTables& t, Hits& hits) {
  constexpr int kCoupler = 9, kLongCar = 4;
  auto put = [&](int n, int slope) {
    const auto& s = t.seg[n];
    const std::string what = "a car on segment " + std::to_string(n);
    for (int v = 0; v <= 9; ++v) hits.Picture(10 * slope + v + 10, s.x, s.y - 12, what);
    hits.Picture(kLongCar + slope, s.x, s.y - 12, what);
    hits.Picture(kCoupler, s.x, s.y - 12, what);
  };
  for (int n = 1; n <= t.segmentCount; ++n)
    if (t.seg[n].exists) put(n, t.seg[n].slope);
  for (int k = 1; k <= t.switchCount; ++k) {
    const auto& w = t.sw[k];
    if (!w.exists || w.points < 1 || w.points > t.segmentCount || !t.seg[w.points].exists) continue;
    for (int slope : {w.slopeA, w.slopeB}) put(w.points, slope);
  }
}

// A train that runs into a bumper is shown bumped: the end vehicle tilted up on the last
// segment, the next one tilted down four segments in.
void CoverBumps(const LayoutSource& src, const TrackTables& t, Hits& hits) {
  constexpr int kRising = 1, kFalling = 2;
  auto valid = [&](int n) { return n >= 1 && n <= t.segmentCount && t.seg[n].exists; };
  auto foreign = [&](int n) {
    return std::any_of(src.foreign.begin(), src.foreign.end(),
                       [&](const ForeignDef& f) { return f.seg == n; });
  };
  auto put = [&](int n, int slope) {
    const auto& s = t.seg[n];
    for (int v = 0; v <= 9; ++v)
      hits.Picture(10 * slope + v + 10, s.x, s.y - 12, "a bumped car on segment " + std::to_string(n));
  };
  for (int e = 1; e <= t.segmentCount; ++e) {
    if (!valid(e) || foreign(e)) continue;
    for (bool leftEnd : {true, false}) {
      if ((leftEnd ? t.seg[e].left : t.seg[e].right) != 0) continue;
      put(e, kRising);
      int m = e;
      for (int k = 0; k < 4 && valid(m); ++k) m = leftEnd ? t.seg[m].right : t.seg[m].left;
      if (valid(m)) put(m, kFalling);
    }
  }
}

std::string Name(const Lettering& l) {
  return "name \"" + l.text + "\" at " + std::to_string(l.x) + "," + std::to_string(l.y);
}

// A name stands inside a building or platform or clear of it, and clear of other names.
void CheckGround(const LayoutSource& src, const std::vector<Lettering>& names,
                 std::vector<std::string>& faults) {
  std::vector<std::pair<Box, std::string>> ground;
  for (const IndustryDef& d : src.industries)
    ground.push_back({{d.col, d.line, d.col + d.width - 1, d.line + d.height - 1}, d.name});
  for (const PlatformDef& d : src.platforms)
    ground.push_back({{d.x, d.y, d.x + d.width - 1, d.y + d.height - 1}, d.name + " platform"});
  for (size_t i = 0; i < names.size(); ++i) {
    const Box b = Around(names[i]);
    const Box glyphs{names[i].x, names[i].y, names[i].x + names[i].Width() - 1,
                     names[i].y + kGlyphHeight - 1};
    for (const auto& [g, what] : ground)
      if (b.Meets(g) && !glyphs.Within(g)) faults.push_back(Name(names[i]) + " runs into " + what);
    for (size_t j = i + 1; j < names.size(); ++j)
      if (b.Meets(Around(names[j]))) faults.push_back(Name(names[i]) + " runs into " + Name(names[j]));
  }
}

}  // namespace

void CheckLettering(const LayoutSource& src, const TrackTables& t, std::vector<std::string>& faults) {
  const std::vector<Lettering> names = SchematicLettering(src, t);
  Hits hits(names);
  CoverGround(src, hits);
  CoverRailway(src, t, hits);
  CoverSwitchesAndLamps(t, hits);
  CoverVehicles(t, hits);
  CoverBumps(src, t, hits);
  for (const auto& [i, what] : hits.found) faults.push_back(Name(names[i]) + " is crossed by " + what);
  CheckGround(src, names, faults);
}

}  // namespace morvant::layout
