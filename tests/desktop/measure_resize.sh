#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game's window resized and switched to full screen, watched from outside
# (morvant_resize_latency): the time from the request to the fitted picture on the X
# server and what every frame before it showed, without and with a window manager, on
# one virtual X server in one run. Each is watched twice: reading the window back to
# back, which holds the server most of the time and so slows the game and the window
# manager down, and paced, which leaves the server free half the time.
#   measure_resize.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build=$(cd "$1" && pwd) rounds=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$0" "$@"
fi
. "$(dirname "$0")/measure_setup.sh"
trap 'if [ -n "${game:-}" ]; then kill "$game" 2>/dev/null; wait "$game" 2>/dev/null; fi; rm -rf "$dir"' EXIT

# The operating screen of a new game, measured; the game ends with the measurement.
measure() {
  (cd "$dir" && exec ./MORVANT.OVL >/dev/null 2>&1) &
  game=$!
  sleep 2
  local watch
  for watch in "" --paced; do
    "$build/tests/desktop/morvant_resize_latency" $watch MORVANT "$rounds" 1000x750 1279x1000 400x300 full |
      sed "s/^/$1${watch:+, paced}: /"
  done
  kill "$game"; wait "$game" 2>/dev/null || true; game=
}

measure "no window manager"
if command -v openbox >/dev/null; then
  "$here/with_openbox.sh" bash -c "$(declare -f measure); dir=$dir build=$build rounds=$rounds; measure openbox"
fi
