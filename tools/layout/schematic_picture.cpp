// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/layout/schematic_picture.h"

#include <algorithm>
#include <cstdlib>

#include "game/devices/font.h"
#include "game/layout/layout_roles.h"
#include "tools/layout/layout_build.h"
#include "tools/layout/lettering.h"

namespace morvant::layout {
namespace {

// Bresenham's line, each point `thick` lines high (upward from the line).
template <typename Put>
void ForLine(int x0, int y0, int x1, int y1, int thick, Put put) {
  // dy is kept negative so one error term serves both axes. From (0,0) to (4,2) the points are
  // (0,0), (1,1), (2,1), (3,2), (4,2); drawn from the other end they are (4,2), (3,1), (2,1),
  // (1,0), (0,0), so the order of the ends matters.
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  for (;;) {
    for (int k = 0; k < thick; ++k) put(x0, y0 - k);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Line(Canvas& c, int x0, int y0, int x1, int y1, int colour, int thick) {
  ForLine(x0, y0, x1, y1, thick, [&](int x, int y) { c.Set(x, y, colour); });
}

void Fill(Canvas& c, int x, int y, int w, int h, int colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) c.Set(i, j, colour);
}

void Frame(Canvas& c, int x, int y, int w, int h, int colour) {
  Line(c, x, y, x + w - 1, y, colour, 1);
  Line(c, x, y + h - 1, x + w - 1, y + h - 1, colour, 1);
  Line(c, x, y, x, y + h - 1, colour, 1);
  Line(c, x + w - 1, y, x + w - 1, y + h - 1, colour, 1);
}

// Pixel of a segment's track point: the column's left edge on the track line.
int NodeX(const TrackTables::Seg& s) {
  return s.x * 8;
}
int NodeY(const TrackTables::Seg& s) {
  return TrackLine(s);
}

bool Valid(const TrackTables& t, int n) {
  // The range is tested before the table is read, so links of 0 or -1 are turned away without
  // indexing.
  return n >= 1 && n <= t.segmentCount && t.seg[n].exists;
}

// Every pair of neighbours the track can join, whichever way the switches lie.
std::vector<std::pair<int, int>> AllJoins(const TrackTables& t) {
  std::vector<std::pair<int, int>> joins;
  // Links are followed to the right only, so a plain join is found once, from its left end.
  for (int n = 1; n <= t.segmentCount; ++n)
    if (Valid(t, n) && Valid(t, t.seg[n].right)) joins.push_back({n, t.seg[n].right});
  // The route a switch is not lined for may have no such link, so both routes are added from the
  // switch itself. The lined one can thus appear twice, which only draws the same pixels again.
  for (int s = 1; s <= t.switchCount; ++s) {
    const auto& w = t.sw[s];
    for (int r : {w.routeA, w.routeB})
      if (Valid(t, r) && Valid(t, w.points))
        joins.push_back(t.seg[r].x > t.seg[w.points].x ? std::make_pair(w.points, r)
                                                       : std::make_pair(r, w.points));
  }
  return joins;
}

// The pixels of the track between two neighbouring segments, drawn from the left one.
template <typename Put>
void ForJoin(const TrackTables& t, int a, int b, Put put) {
  // ForLine gives other pixels when its ends are swapped, so the left end goes first as in
  // AllJoins; otherwise CutPoints could miss pixels that DrawTrack laid.
  const auto& l = t.seg[a].x <= t.seg[b].x ? t.seg[a] : t.seg[b];
  const auto& r = t.seg[a].x <= t.seg[b].x ? t.seg[b] : t.seg[a];
  ForLine(NodeX(l), NodeY(l), NodeX(r), NodeY(r), 2, put);
}

bool RoutesRight(const TrackTables& t, int s) {
  return t.seg[t.sw[s].routeA].x > t.seg[t.sw[s].points].x;
}

// Marks each switch's routes broken a little way out from the points; the switch
// picture of the position it is lined for closes the gap of that route.
void CutPoints(const TrackTables& t, Canvas& c) {
  for (int s = 1; s <= t.switchCount; ++s) {
    if (!t.sw[s].exists) continue;
    for (bool a : {true, false})
      for (Pixel p : RoutePixels(t, s, a))
        if (InPointsGap(t, s, p)) c.Set(p.first, p.second, colour::kBackground);
  }
}

bool IsForeign(const LayoutSource& src, int seg) {
  for (const ForeignDef& f : src.foreign)
    if (f.seg == seg) return true;
  return false;
}

void DrawDistricts(const LayoutSource& src, Canvas& c) {
  for (const DistrictDef& d : src.districts)
    if (d.fromCol > 0)
      for (int y = 0; y < c.height; y += 6) Fill(c, d.fromCol * 8, y, 2, 3, colour::kDistrict);
}

void DrawCrossings(const LayoutSource& src, Canvas& c) {
  for (const CrossingDef& x : src.crossings) {
    Fill(c, x.x - 6, 0, 12, c.height, colour::kRoad);
    Line(c, x.x - 7, c.height - 1, x.x - 7, 0, colour::kRoadEdge, 1);
    Line(c, x.x + 6, c.height - 1, x.x + 6, 0, colour::kRoadEdge, 1);
  }
}

void DrawIndustries(const LayoutSource& src, Canvas& c) {
  for (const IndustryDef& d : src.industries) {
    Fill(c, d.col, d.line, d.width, d.height, d.colour);
    Frame(c, d.col, d.line, d.width, d.height, colour::kText);
  }
}

void DrawPlatforms(const LayoutSource& src, Canvas& c) {
  for (const PlatformDef& d : src.platforms) Fill(c, d.x, d.y, d.width, d.height, colour::kPlatform);
}

// Names go on last, over the districts' dashes and the roads; a name that clears its
// ground first gets a margin of two pixels beside it and one above.
void DrawLettering(const std::vector<Lettering>& names, Canvas& c) {
  for (const Lettering& l : names) {
    if (l.clearsGround) Fill(c, l.x - 2, l.y - 1, l.Width() + 4, kGlyphHeight + 1, colour::kBackground);
    DrawText(c, l.x, l.y, l.text, l.colour);
  }
}

void DrawTrack(const LayoutSource& src, const TrackTables& t, Canvas& c) {
  std::vector<bool> main = MainLine(t);
  for (auto [a, b] : AllJoins(t)) {
    const auto& l = t.seg[a];
    const auto& r = t.seg[b];
    int colour = main[a] && main[b] ? colour::kMain : colour::kTrack;
    Line(c, NodeX(l), NodeY(l), NodeX(r), NodeY(r), colour, 2);
  }
  // Track ends: a bumper, or the line running on to the foreign road, dashed.
  for (int n = 1; n <= t.segmentCount; ++n) {
    if (!Valid(t, n)) continue;
    const auto& s = t.seg[n];
    int colour = main[n] ? colour::kMain : colour::kTrack;
    for (int side : {-1, 1}) {
      int link = side < 0 ? s.left : s.right;
      // Only 0 ends the track: the -1 on a switch route that is not lined must not grow a bumper.
      if (link != 0) continue;
      int x = NodeX(s), y = NodeY(s);
      int reach = side < 0 ? 28 : 20;  // a vehicle reaches 32 pixels left, 24 right
      Line(c, x, y, x + side * reach, y, colour, 2);
      if (IsForeign(src, n)) {
        for (int k = reach; k < reach + 40; k += 6)
          Line(c, x + side * k, y, x + side * (k + 3), y, colour::kForeign, 2);
      } else {
        // For a node at x 80 the left bumper covers 50 to 52 and the right one 100 to 102, each
        // over the last pixel of the track's stub.
        Fill(c, x + side * reach - (side < 0 ? 2 : 0), y - 5, 3, 9, colour::kBumper);
      }
    }
  }
}

void DrawSignals(const TrackTables& t, Canvas& c) {
  for (int i = 1; i <= t.signalCount; ++i) {
    const auto& g = t.sig[i];
    if (!g.exists || !Valid(t, g.seg)) continue;
    // The lamp picture is placed by column, so the head snaps to the same column: x 1237 gives 154
    // * 8 + 2 = 1234.
    int lampX = (g.x / 8) * 8 + 2, lampY = g.y;
    int track = TrackLine(t.seg[g.seg]);
    // A mast from the track to the head, reaching past the pointer target (sigY - 12).
    int far = std::min(lampY, g.y - 14), near = std::max(lampY, track + 2);
    // With the head above the track the mast stops short of the rails: head 80 and track 100 give
    // 66 to 97. A head at 120, below that track, gives 106 to 120.
    if (lampY < track) near = track - 3;
    Line(c, lampX, std::min(far, near), lampX, std::max(far, near), colour::kSignalMast, 1);
    if (lampY < track) Line(c, lampX - 2, far, lampX + 2, far, colour::kSignalMast, 1);
    Fill(c, lampX - 4, lampY - 4, 9, 9, colour::kSignalMast);
    Fill(c, lampX - 3, lampY - 3, 7, 7, 0);
  }
}

void DrawPosts(const TrackTables& t, Canvas& c) {
  for (int i = 1; i <= t.postCount; ++i) {
    const auto& p = t.post[i];
    if (!p.exists) continue;
    int cx = p.x, cy = p.y - 12;
    Fill(c, cx - 5, cy - 6, 11, 12, colour::kPostSign);
    DrawText(c, cx - 4, cy - 5, "W", 0);
    int track = Valid(t, p.seg) ? TrackLine(t.seg[p.seg]) : cy;
    Line(c, cx, cy < track ? cy + 6 : cy - 6, cx, cy < track ? track - 4 : track + 3,
         colour::kPostSign, 1);
  }
}

}  // namespace

std::vector<Pixel> RoutePixels(const TrackTables& t, int s, bool routeA) {
  std::vector<Pixel> pixels;
  const auto& w = t.sw[s];
  // RoutesRight indexes the table with the points and route A, so they must be known to be valid
  // first; a switch with a missing segment yields no pixels.
  if (!Valid(t, w.points) || !Valid(t, w.routeA) || !Valid(t, w.routeB)) return pixels;
  auto add = [&](int x, int y) { pixels.push_back({x, y}); };
  const bool right = RoutesRight(t, s);
  // Behind the points, the track both routes share; then the route, three segments out.
  int behind = right ? t.seg[w.points].left : t.seg[w.points].right;
  if (Valid(t, behind)) ForJoin(t, behind, w.points, add);
  int from = w.points, to = routeA ? w.routeA : w.routeB;
  for (int k = 0; k < 3 && Valid(t, to); ++k) {
    ForJoin(t, from, to, add);
    from = to;
    to = right ? t.seg[to].right : t.seg[to].left;
  }
  // Joins share pixels at their common segment, and unique removes only equal neighbours, hence
  // the sort.
  std::sort(pixels.begin(), pixels.end());
  pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
  return pixels;
}

bool InPointsGap(const TrackTables& t, int s, Pixel p) {
  // Distance outward from the points, negative behind them. Points at x 800 have their gap at 806
  // to 815 for routes to the right and at 785 to 794 for routes to the left.
  const int out = (p.first - NodeX(t.seg[t.sw[s].points])) * (RoutesRight(t, s) ? 1 : -1);
  return out >= kPointsGapNear && out <= kPointsGapFar;
}

std::vector<bool> MainLine(const TrackTables& t) {
  std::vector<bool> main(kMaxSegments + 1, false);
  int s = roles::kMainLineSwitches.first;
  // The walk follows the links as the tables hold them, so it depends on how the switches are
  // lined. The step limit ends it should the links form a ring; a broken link leaves only the part
  // before it marked.
  for (int steps = 0; Valid(t, s) && steps <= t.segmentCount; ++steps) {
    main[s] = true;
    if (s == roles::kMainLineSwitches.last) break;
    s = t.seg[s].right;
  }
  return main;
}

void DrawText(Canvas& c, int x, int y, const std::string& text, int fg) {
  for (size_t i = 0; i < text.size(); ++i) {
    int code = static_cast<unsigned char>(text[i]);
    // Codes 32 to 95 are the ones looked up in the font, so lower case and anything else becomes a
    // space.
    if (code < 32 || code > 95) code = 32;
    for (int r = 0; r < 10; ++r) {
      uint8_t bits = kFont[1 + (code - 32) * 10 + r];
      for (int b = 0; b < 8; ++b)
        if (bits & (0x80 >> b)) c.Set(x + static_cast<int>(i) * 8 + b, y + r, fg);
    }
  }
}

void DrawRailway(const LayoutSource& src, const TrackTables& t, Canvas& c) {
  DrawTrack(src, t, c);
  // Must follow DrawTrack, which would close the gaps again, and precede the signals and posts,
  // which it could otherwise cut into.
  CutPoints(t, c);
  DrawSignals(t, c);
  DrawPosts(t, c);
}

Canvas DrawSchematic(const LayoutSource& src, const TrackTables& t) {
  Canvas c(kSchematicWidth, kSchematicHeight, colour::kBackground);
  DrawCrossings(src, c);
  DrawDistricts(src, c);
  DrawIndustries(src, c);
  DrawPlatforms(src, c);
  DrawRailway(src, t, c);
  DrawLettering(SchematicLettering(src, t), c);
  return c;
}

Canvas DrawOverviewBar(const LayoutSource& src, const TrackTables& t) {
  // The bar shows the whole line at a sixth of its width; under the view marker the
  // game inverts every colour, so tracks stay legible on either ground.
  Canvas bar(kOverviewWidth, kOverviewHeight, 0);
  auto row = [](int line) { return 1 + std::clamp((line - 13) * 10 / 174, 0, 10); };
  // A column is 8 pixels and the bar divides by 6, which makes the factor 4 / 3: column 120 lands
  // on x 160.
  for (const DistrictDef& d : src.districts)
    if (d.fromCol > 0)
      for (int y = 0; y < kOverviewHeight; y += 2) bar.Set(d.fromCol * 4 / 3, y, 8);
  for (const IndustryDef& d : src.industries) {
    int x = (d.col + d.width / 2) / 6, y = row(d.line + d.height / 2);
    bar.Set(x, y, 6);
    bar.Set(x + 1, y, 6);
  }
  std::vector<bool> main = MainLine(t);
  for (auto [a, b] : AllJoins(t)) {
    const auto& l = t.seg[a];
    const auto& r = t.seg[b];
    Line(bar, NodeX(l) / 6, row(NodeY(l)), NodeX(r) / 6, row(NodeY(r)),
         main[a] && main[b] ? 15 : 11, 1);
  }
  for (int x = 0; x < kOverviewWidth; ++x) {
    bar.Set(x, 0, 12);
    bar.Set(x, kOverviewHeight - 1, 12);
  }
  return bar;
}

std::string PictureFile(const Canvas& s, int n) {
  std::string out(kPictureFileBytes, '\0');
  // Files are 1920 pixels wide but start 960 apart, so neighbours share half their picture. The
  // canvas must be the full 3840 by 200, as Get checks nothing.
  int x0 = (n - 1) * 960;
  for (int plane = 0; plane < 4; ++plane) {
    int bit = 8 >> plane;  // intensity, red, green, blue
    for (int y = 0; y < 200; ++y)
      for (int bx = 0; bx < 240; ++bx) {
        uint8_t byte = 0;
        // The leftmost pixel goes to the top bit. Colour 12 is 8 + 4, so it sets its bit in planes
        // 0 and 1 and not in 2 and 3.
        for (int k = 0; k < 8; ++k)
          if (s.Get(x0 + bx * 8 + k, y) & bit) byte |= uint8_t(0x80 >> k);
        out[plane * 48000 + y * 240 + bx] = static_cast<char>(byte);
      }
  }
  return out;
}

Canvas DecodePictureFile(const std::string& bytes) {
  Canvas c(1920, 200, 0);
  // A wrong size gives a blank picture, since the fixed offsets below would read past the end of a
  // short string.
  if (bytes.size() != kPictureFileBytes) return c;
  for (int plane = 0; plane < 4; ++plane)
    for (int y = 0; y < 200; ++y)
      for (int bx = 0; bx < 240; ++bx) {
        // The inverse of PictureFile; each plane adds its bit by OR, which needs the canvas to
        // start at 0.
        uint8_t byte = static_cast<uint8_t>(bytes[plane * 48000 + y * 240 + bx]);
        for (int k = 0; k < 8; ++k)
          if (byte & (0x80 >> k)) c.pixels[size_t(y) * 1920 + bx * 8 + k] |= uint8_t(8 >> plane);
      }
  return c;
}

}  // namespace morvant::layout
