#include "tools/layout/scene_preview.h"

#include "game/devices/sprites/sprite_set.h"

namespace morvant::layout {
namespace {

// Draws picture n with its origin at schematic column col and picture line line.
void Put(Canvas& c, int n, int col, int line) {
  const sprites::Picture& p = sprites::Get(n);
  int x0 = (col + p.columnOffset) * 8, y0 = line + p.lineOffset;
  for (int y = 0; y < p.rows; ++y)
    for (int x = 0; x < p.width; ++x) {
      int colour = p.Pixel(x, y);
      if (colour != sprites::kTransparent) c.Set(x0 + x, y0 + y, colour);
    }
}

}  // namespace

Canvas DrawScenePreview(const Canvas& schematic, const TrackTables& t,
                        const std::map<int, int>& vehicles, const std::vector<int>& couplers) {
  Canvas c = schematic;
  for (int s = 1; s <= t.switchCount; ++s) Put(c, t.sw[s].state, t.sw[s].hitX, t.sw[s].hitY - 12);
  for (int i = 1; i <= t.signalCount; ++i) Put(c, t.sig[i].aspect, t.sig[i].x / 8, t.sig[i].y - 2);
  for (int seg : couplers) Put(c, 9, t.seg[seg].x, t.seg[seg].y - 12);
  for (auto [seg, v] : vehicles) {
    const auto& s = t.seg[seg];
    Put(c, 10 * s.slope + (v == 10 ? 0 : v) + 10, s.x, s.y - 12);
  }
  return c;
}

}  // namespace morvant::layout
