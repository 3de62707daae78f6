#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# All measurements of the desktop backend in one run on one virtual X server: idle
# processor use, key-to-frame latency, the cost of showing frames and resident memory:
# SDL's software renderer (the game's own choice) and its accelerated (OpenGL) one, each
# against its goal; then the real game's window resized and made full screen
# (measure_resize.sh).
#   measure_desktop.sh BUILD_DIR
set -euo pipefail
probe=$1/tests/desktop/morvant_desktop_probe
core_probe=$1/tests/desktop/morvant_desktop_core_probe
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$0" "$@"
fi
frame_ms=16.7  # one frame of a 60 Hz display

for renderer in software opengl; do
  "$here/measure_idle.sh" "$probe" "$renderer" 10
  if [ -x "$core_probe" ]; then "$here/measure_idle.sh" "$core_probe" "$renderer" 10; fi
  env ${renderer:+SDL_RENDER_DRIVER=$renderer} "$probe" latency 100 |
    awk -v f=$frame_ms '{ print $0 sprintf(" (goal %s ms, ratio of median %.3f, of max %.3f)",
                                            f, $5 / f, $11 / f) }'
  if [ -x "$core_probe" ]; then
    env ${renderer:+SDL_RENDER_DRIVER=$renderer} "$core_probe" latency 100 |
      awk -v f=$frame_ms '{ print $0 sprintf(" (goal %s ms, ratio of median %.3f, of max %.3f)",
                                              f, $5 / f, $11 / f) }'
  fi
  env ${renderer:+SDL_RENDER_DRIVER=$renderer} "$probe" frames 5
  env ${renderer:+SDL_RENDER_DRIVER=$renderer} "$probe" rss | tee -a /tmp/morvant_rss.$$
done
awk '{ kib[NR] = $3; name[NR] = $2 }
     END { for (i = 2; i <= NR; ++i) printf "rss ratio %s / %s: %.2f\n", name[1], name[i], kib[1] / kib[i] }' \
  /tmp/morvant_rss.$$
rm -f /tmp/morvant_rss.$$
# The real game resized and switched to full screen, without and with openbox.
"$here/measure_resize.sh" "$1" 10
