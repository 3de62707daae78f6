#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the host around the game costs, measured in one run on one virtual X server: a
# bare SDL2 window waiting, the real game's operating screen waiting, the same game
# paused (F9) and with the options overlay open (F10), the overlay's time to open and to
# close from outside, and a controller's button to the screen against a key's.
#   measure_around_game.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$(cd "$1" && pwd) seconds=${2:-10}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$0" "$@"
fi
probes=$build/tests/desktop
. "$(dirname "$0")/measure_setup.sh"
trap 'for p in ${game:-} ${bare:-}; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done; rm -rf "$dir"' EXIT

measure() {  # pid, what
  local before after
  sleep 1
  before=$(cpu_ns "$1"); sleep "$seconds"; after=$(cpu_ns "$1")
  awk -v n=$((after - before)) -v s="$seconds" -v w="$2" 'BEGIN {
    printf "cpu %-34s %.3f%% of one core over %d s\n", w, n / 1e7 / s, s }'
}

"$probes/morvant_bare_sdl_window" 600 >/dev/null &
bare=$!
window_of "bare SDL2" >/dev/null
measure "$bare" "bare SDL2 window waiting"
kill "$bare"; wait "$bare" 2>/dev/null || true; bare=

(cd "$dir" && exec ./MORVANT.OVL >/dev/null 2>&1) &
game=$!
window_of MORVANT >/dev/null
sleep 2
measure "$game" "operating screen"
xdotool key F9
measure "$game" "paused (F9)"
xdotool key F9 F10
measure "$game" "options overlay open (F10)"
xdotool key Escape
sleep 1
# The panel's rows at twice the size: F10 opens it, the next F10 closes it.
echo "options overlay open and close (F10 each time):"
"$probes/morvant_screen_latency" MORVANT F10 40 300 500
kill "$game"; wait "$game" 2>/dev/null || true; game=
"$probes/morvant_controller_latency" 30
