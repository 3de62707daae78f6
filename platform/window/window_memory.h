// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window opens again: the size and place it was left at, when the desktop still
// holds them.
#pragma once
#include <optional>

#include "platform/window/desktop_options.h"

namespace platform::window {

// `usable` is the usable area of the desktop (without its panels) the window opens on.
// The remembered size is kept when it fits, else the largest whole multiple of 640 x 480
// that fits takes its place; the window is moved as little as keeps it all within
// `usable`. With nothing remembered: the first window's size, centred.
WindowPlace PlaceWindowAgain(const std::optional<WindowPlace>& remembered, const WindowPlace& usable);

}  // namespace platform::window
