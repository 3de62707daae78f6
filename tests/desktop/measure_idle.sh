#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Processor use of an idle game window waiting for a key, from /proc/<pid>/stat
# (utime + stime), as a percentage of one core.
#   measure_idle.sh PROBE [RENDERER] [SECONDS]
# PROBE is the built morvant_desktop_probe (the host alone) or morvant_desktop_core_probe
# (through the platform's Inkey); RENDERER an SDL render driver (none by default: the
# game's own choice, the software one). Without a display it runs itself under xvfb-run.
set -euo pipefail
probe=$1 renderer=${2-} seconds=${3:-10}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$0" "$@"
fi

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

out=$(mktemp)
# The probe leaves through its own quit path on SIGTERM; wait for it before the X server
# goes away under it.
trap 'rm -f "$out"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null && wait "$pid"; true' EXIT
env ${renderer:+SDL_RENDER_DRIVER=$renderer} "$probe" idle $((seconds + 30)) >"$out" &
pid=$!
for _ in $(seq 100); do grep -q '^ready' "$out" && break; sleep 0.1; done
grep -q '^ready' "$out" || { echo "the probe did not open its window" >&2; exit 1; }
sleep 1  # let the window settle: mapping and the first frame are not idling
before=$(cpu_ticks "$pid")
sleep "$seconds"
after=$(cpu_ticks "$pid")
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v r="$(sed -n 's/^ready //p' "$out")" -v asked="$renderer" \
  'BEGIN { p = 100 * t / hz / s;
           printf "idle %s (SDL_RENDER_DRIVER=%s): %.2f%% of one core over %d s (%d ticks; goal 2%%, ratio %.2f)\n",
                  r, asked, p, s, t, p / 2 }'
