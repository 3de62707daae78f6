// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/layout/lettering.h"

#include <algorithm>

#include "tools/layout/layout_build.h"
#include "tools/layout/schematic_picture.h"

namespace morvant::layout {
namespace {

// A level car reaches 8 lines above its track line and 7 below.
constexpr int kAboveTrack = 8 + 2 + kGlyphHeight, kBelowTrack = 7 + 3;

int TextWidth(const std::string& text) {
  return static_cast<int>(text.size()) * kGlyphWidth;
}

void AddDistricts(const LayoutSource& src, std::vector<Lettering>& out) {
  for (const DistrictDef& d : src.districts) {
    int centre = (d.fromCol + d.toCol) * 4;
    out.push_back({centre - TextWidth(d.name) / 2, 190, d.name, colour::kDistrictText, true});
  }
}

void AddCrossings(const LayoutSource& src, std::vector<Lettering>& out) {
  for (const CrossingDef& x : src.crossings) out.push_back({x.x + 10, 2, x.name, colour::kRoadEdge});
}

// The name inside the building, or above it when the name does not fit.
void AddIndustries(const LayoutSource& src, std::vector<Lettering>& out) {
  for (const IndustryDef& d : src.industries) {
    int width = TextWidth(d.name);
    bool inside = d.width >= width + 4 && d.height >= 12;
    int y = inside ? d.line + (d.height - kGlyphHeight) / 2 : d.line - 11;
    out.push_back({d.col + (d.width - width) / 2, y, d.name, inside ? 0 : colour::kText});
  }
}

// The station's name at the end of its platform, unless it is placed.
void AddPlatforms(const LayoutSource& src, std::vector<Lettering>& out) {
  for (const PlatformDef& d : src.platforms) {
    int width = TextWidth(d.name);
    int x = d.nameLeft ? d.x - 6 - width : d.x + d.width + 6, y = d.y + d.height / 2 - 5;
    if (d.namePlaced) x = d.nameX, y = d.nameY;
    out.push_back({x, y, d.name, colour::kPlatform});
  }
}

// The foreign road's name under (or over) the track where it runs off, ending with the
// dashes, far enough from it that a car standing on the last segments leaves it whole.
void AddForeign(const LayoutSource& src, const TrackTables& t, std::vector<Lettering>& out) {
  for (const ForeignDef& f : src.foreign) {
    if (f.seg < 1 || f.seg > t.segmentCount || !t.seg[f.seg].exists) continue;
    const auto& s = t.seg[f.seg];
    int x = s.left == 0 ? s.x * 8 - 28 : s.x * 8 + 24;
    int textX = s.left == 0 ? std::max(0, x)
                            : std::min(kSchematicWidth - TextWidth(f.text), x - TextWidth(f.text) + 40);
    out.push_back({textX, TrackLine(s) + (f.nameAbove ? -kAboveTrack : kBelowTrack), f.text, colour::kForeign});
  }
}

}  // namespace

std::vector<Lettering> SchematicLettering(const LayoutSource& src, const TrackTables& t) {
  std::vector<Lettering> out;
  AddDistricts(src, out);
  AddCrossings(src, out);
  AddIndustries(src, out);
  AddPlatforms(src, out);
  AddForeign(src, t, out);
  for (const LabelDef& l : src.labels) out.push_back({l.x, l.y, l.text, l.colour});
  return out;
}

}  // namespace morvant::layout
