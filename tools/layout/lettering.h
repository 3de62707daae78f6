// SPDX-License-Identifier: GPL-3.0-or-later
// Where every name on the schematic stands: the districts, the crossings, the
// industries, the stations, the foreign roads and the free labels. The drawing and the
// check that nothing covers a name both take their places from here.
#pragma once
#include <string>
#include <vector>

#include "tools/layout/layout_model.h"

namespace morvant::layout {

constexpr int kGlyphWidth = 8, kGlyphHeight = 10;  // the game's font

struct Lettering {
  int x = 0, y = 0;  // top-left pixel of the first glyph
  std::string text;
  int colour = 0;
  bool clearsGround = false;  // the ground under it is cleared first (district names)
  int Width() const { return static_cast<int>(text.size()) * kGlyphWidth; }
};

// In drawing order: district names, crossing names, industry names, station names,
// foreign roads, free labels.
std::vector<Lettering> SchematicLettering(const LayoutSource& src, const TrackTables& t);

}  // namespace morvant::layout
