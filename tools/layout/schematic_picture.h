// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the schematic: the whole 3840 x 200 picture in palette colours, cut into the
// three picture files; and the overview bar of the frame.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/layout/layout_model.h"

namespace morvant::layout {

struct Canvas {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // colour index per pixel, row by row
  Canvas(int w, int h, uint8_t fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  void Set(int x, int y, int c) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * width + x] = uint8_t(c);
  }
  int Get(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Colours of the schematic (indices of the game's palette).
namespace colour {
constexpr int kBackground = 0, kMain = 15, kTrack = 11, kSpur = 10, kBumper = 14, kForeign = 12,
              kDistrict = 4, kDistrictText = 5, kSignalMast = 12, kPostSign = 7, kRoad = 12,
              kRoadEdge = 10, kText = 15, kPlatform = 13;
}

constexpr int kOverviewWidth = 640, kOverviewHeight = 13;
constexpr int kPictureFileBytes = 192000;

// Switch points. Both routes of a switch are drawn broken from kPointsGapNear to
// kPointsGapFar pixels out from the points (on the side the routes leave); the switch's
// picture for the position it is lined for covers its route's gap, so the lined route
// runs on unbroken and bright while the other one stops short of the points.
constexpr int kPointsGapNear = 6, kPointsGapFar = 15;
using Pixel = std::pair<int, int>;  // x, y in schematic pixels
// The track pixels of switch s's route A (or B) as the schematic draws them, from the
// join behind the points out to the route's third segment: everything its pictures lie on.
std::vector<Pixel> RoutePixels(const TrackTables& t, int s, bool routeA);
// Whether a pixel of a route of switch s lies in the gap that marks it not lined.
bool InPointsGap(const TrackTables& t, int s, Pixel p);

// Segments on the main line: the chain of right neighbours from 41 to 502.
std::vector<bool> MainLine(const TrackTables& t);

// The railway itself: track, bumpers, foreign ends, the points' gaps, signal masts and
// whistle post signs; no ground, no names.
void DrawRailway(const LayoutSource& src, const TrackTables& t, Canvas& c);
Canvas DrawSchematic(const LayoutSource& src, const TrackTables& t);
Canvas DrawOverviewBar(const LayoutSource& src, const TrackTables& t);

// Picture file n (1..3): schematic columns 120 * (n - 1) .. + 239, four bit planes.
std::string PictureFile(const Canvas& schematic, int n);
Canvas DecodePictureFile(const std::string& bytes);

// Text in the game's 8 x 10 font with its top-left corner at (x, y).
void DrawText(Canvas& c, int x, int y, const std::string& text, int fg);

}  // namespace morvant::layout
