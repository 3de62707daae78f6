// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shown_screen.h"

#include <algorithm>
#include <cstring>

namespace platform {

// Works out which rows of the screen must be drawn again by comparing the current video state with
// a copy of the last shown one, then brings that copy up to date. Changed tries the mode and
// colours first, then compares planes or text cells, and in graphics mode adds the pointer's rows.
// Remember copies only the plane rows of the band it is given, so that band must come from Changed
// for the same state, or the copy drifts from the screen.
RowBand Union(RowBand a, RowBand b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int first = std::min(a.first, b.first);
  return {first, std::max(a.first + a.count, b.first + b.count) - first};
}

namespace {

// The band from the first to the last of `rows` rows for which `differs` holds.
template <typename Differs>
RowBand DifferingRows(int rows, Differs differs) {
  int first = 0;
  while (first < rows && !differs(first)) ++first;
  if (first == rows) return {};
  // Needs no lower bound: row `first` is known to differ, so the scan stops there at the latest.
  int last = rows - 1;
  while (!differs(last)) --last;
  return {first, last - first + 1};
}

}  // namespace

ShownScreen::Pointer ShownScreen::PointerOf(const Video& video, const MouseState& mouse) {
  if (video.mode != kModeGraphics || !mouse.Visible()) return {};
  return {true, mouse.x, mouse.y, mouse.shape};
}

RowBand ShownScreen::RowsOf(const Pointer& pointer) {
  if (!pointer.visible) return {};
  const int top = std::max(0, pointer.y - pointer.shape.hotY);
  // Clipped to the screen: a shape whose top is at 470 gives rows 470 to 479, count 10. Wholly off
  // the screen, the count is zero or negative, which Empty() accepts and Union drops.
  const int bottom = std::min(kScreenHeight, pointer.y - pointer.shape.hotY + 16);
  return {top, bottom - top};
}

bool ShownScreen::SameColours(const Video& video) const {
  return video.attribute == attribute_ && video.dac == dac_ &&
         video.colourPaging == colourPaging_ && video.page == page_;
}

RowBand ShownScreen::PlaneRows(const Video& video) const {
  bool same = true;
  for (size_t p = 0; p < video.plane.size() && same; ++p) {
    same = std::memcmp(video.plane[p].data(), &planes_[p * kVisibleBytes], kVisibleBytes) == 0;
  }
  if (same) return {};
  return DifferingRows(kScreenHeight, [&](int row) {
    const size_t offset = static_cast<size_t>(row) * kBytesPerLine;
    for (size_t p = 0; p < video.plane.size(); ++p) {
      if (std::memcmp(video.plane[p].data() + offset, &planes_[p * kVisibleBytes + offset],
                      kBytesPerLine) != 0) {
        return true;
      }
    }
    return false;
  });
}

RowBand ShownScreen::TextRows(const TextScreen& text) const {
  if (text.cells == text_.cells) return {};
  const RowBand cells = DifferingRows(kTextRows, [&](int row) {
    const auto begin = static_cast<size_t>(row) * kTextColumns;
    return !std::equal(&text.cells[begin], &text.cells[begin] + kTextColumns, &text_.cells[begin]);
  });
  // Cell rows become pixel rows: a change in cell rows 3 and 4 gives first 40 + 3 * 16 = 88 and
  // count 32.
  return {kTextTop + cells.first * kCellHeight, cells.count * kCellHeight};
}

RowBand ShownScreen::Changed(const Video& video, const MouseState& mouse) const {
  // A new colour can alter pixels anywhere while the plane bytes stay equal, so no row compare
  // would find it.
  if (!known_ || video.mode != mode_ || !SameColours(video)) return kWholeScreen;
  if (video.mode != kModeGraphics) return TextRows(video.text);
  RowBand band = PlaneRows(video);
  const Pointer pointer = PointerOf(video, mouse);
  // The old place must be drawn again to remove the pointer, the new one to show it.
  if (!(pointer == pointer_)) band = Union(band, Union(RowsOf(pointer_), RowsOf(pointer)));
  return band;
}

void ShownScreen::Remember(const Video& video, const MouseState& mouse, RowBand changed) {
  // After Forget the old planes may be out of date anywhere, so a narrower band would leave stale
  // rows behind.
  if (!known_) changed = kWholeScreen;
  known_ = true;
  mode_ = video.mode;
  attribute_ = video.attribute;
  dac_ = video.dac;
  colourPaging_ = video.colourPaging;
  page_ = video.page;
  if (video.mode == kModeGraphics) {
    planes_.resize(video.plane.size() * kVisibleBytes);
    const size_t from = static_cast<size_t>(changed.first) * kBytesPerLine;
    const size_t bytes = static_cast<size_t>(changed.count) * kBytesPerLine;
    for (size_t p = 0; p < video.plane.size(); ++p) {
      std::memcpy(&planes_[p * kVisibleBytes + from], video.plane[p].data() + from, bytes);
    }
  } else {
    text_ = video.text;
  }
  pointer_ = PointerOf(video, mouse);
}

}  // namespace platform
