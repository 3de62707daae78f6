// SPDX-License-Identifier: GPL-3.0-or-later
// What the player was last shown, kept to tell which rows of the screen changed since:
// a frame then costs only the rows that differ, and an unchanged screen nothing but a
// compare.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/mouse.h"
#include "platform/text_screen.h"
#include "platform/video.h"

namespace platform {

// Rows [first, first + count) of the 640 x 480 screen.
struct RowBand {
  int first = 0;
  int count = 0;
  bool Empty() const { return count <= 0; }
  bool operator==(const RowBand&) const = default;
};
constexpr RowBand kWholeScreen{0, kScreenHeight};
// The smallest band holding both.
RowBand Union(RowBand a, RowBand b);

class ShownScreen {
 public:
  // The rows where the screen as `video` and `mouse` make it differs from the one last
  // remembered: all of them when nothing is remembered, or when a colour or the mode
  // changed; none when it is the same.
  RowBand Changed(const Video& video, const MouseState& mouse) const;
  // Takes the screen as shown; `changed`, what Changed gave for it, is all that need be
  // copied.
  void Remember(const Video& video, const MouseState& mouse, RowBand changed);
  void Forget() { known_ = false; }

 private:
  // The pointer as the player sees it: none on the text screen.
  struct Pointer {
    bool visible = false;
    int x = 0, y = 0;
    PointerShape shape;
    bool operator==(const Pointer&) const = default;
  };
  static Pointer PointerOf(const Video& video, const MouseState& mouse);
  static RowBand RowsOf(const Pointer& pointer);
  bool SameColours(const Video& video) const;
  RowBand PlaneRows(const Video& video) const;
  RowBand TextRows(const TextScreen& text) const;

  bool known_ = false;
  int mode_ = 0;
  std::array<uint8_t, 16> attribute_{};
  std::array<Rgb6, 256> dac_{};
  bool colourPaging_ = false;
  int page_ = 0;
  std::vector<uint8_t> planes_;  // the visible part of the four planes, one after another
  TextScreen text_;
  Pointer pointer_;
};

}  // namespace platform
