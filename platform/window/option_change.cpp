// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/option_change.h"

#include "platform/lamp_look.h"
#include "platform/window/desktop_options_store.h"
#include "platform/window/host_overlay.h"

namespace platform::window {

// Routes a changed option to the effect that carries it out, then saves all the options if asked.
// Volume and mute share one gain. Pausing on focus loss needs no effect, since the overlay reads
// that option when the focus goes.
void ApplyOptionChange(int line, const DesktopOptions& options, bool keep, const OptionEffects& effects) {
  switch (line) {
    case HostOverlay::kScaling:
      effects.scaling();
      break;
    case HostOverlay::kFullScreen:
      effects.fullScreen();
      break;
    case HostOverlay::kVolume:
    case HostOverlay::kMute:
      effects.gain(SoundGain(options));
      break;
    case HostOverlay::kSignals:
      SetSignalShapes(options.signalShapes);
      break;
    case HostOverlay::kController:
      effects.controller(options.controller);
      break;
    default:
      break;
  }
  if (keep) SaveDesktopOptions(options);
}

}  // namespace platform::window
