// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/window_memory.h"

#include <algorithm>

namespace platform::window {
namespace {

// Settles a reopening window's size first, then clamps each axis separately to the usable area.
// The upper bound is raised to the area's start if the window is larger, so the clamp's limits
// stay in order. A start of 1800 with width 640 in an area of 0 to 1920 becomes 1280.
int Within(int start, int size, int areaStart, int areaSize) {
  return std::clamp(start, areaStart, std::max(areaStart, areaStart + areaSize - size));
}

}  // namespace

WindowPlace PlaceWindowAgain(const std::optional<WindowPlace>& remembered, const WindowPlace& usable) {
  WindowPlace place;
  const bool fits = remembered && remembered->width >= kMinimumWidth &&
                    remembered->height >= kMinimumHeight && remembered->width <= usable.width &&
                    remembered->height <= usable.height;
  if (fits) {
    place = *remembered;
  } else {
    StartWindowSize(usable.width, usable.height, place.width, place.height);
    // A remembered position is still used when its size was rejected.
    place.x = remembered ? remembered->x : usable.x + (usable.width - place.width) / 2;
    place.y = remembered ? remembered->y : usable.y + (usable.height - place.height) / 2;
  }
  place.x = Within(place.x, place.width, usable.x, usable.width);
  place.y = Within(place.y, place.height, usable.y, usable.height);
  return place;
}

}  // namespace platform::window
