// SPDX-License-Identifier: GPL-3.0-or-later
// An option changed in the overlay takes effect at once and is kept: what that means is
// the same on every backend but for the few effects each backend has its own way to.
#pragma once
#include <functional>

#include "platform/window/desktop_options.h"

namespace platform::window {

struct OptionEffects {
  std::function<void()> scaling;       // the picture fitted anew to options.scaling
  std::function<void()> fullScreen;    // the window made as options.fullScreen says
  std::function<void(double)> gain;    // every sound from now on at this gain
  std::function<void(bool)> controller;  // the pads read or left alone
};

// Puts the change of the overlay's line `line` (a HostOverlay::Line) into effect and,
// when `keep`, into MORVANT.DSK.
void ApplyOptionChange(int line, const DesktopOptions& options, bool keep, const OptionEffects& effects);

}  // namespace platform::window
