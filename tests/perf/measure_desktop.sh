#!/usr/bin/env bash
# The real game on its operating screen under a virtual X server: processor use
# (utime + stime from /proc/<pid>/stat, as a share of one core) and memory (VmRSS, VmHWM)
# over SECONDS, first idle, then with an arrow key held down; each REPEATS times, with
# the median.
#   measure_desktop.sh [DIST_DIR] [SECONDS] [RENDERER] [REPEATS]
# DIST_DIR defaults to build/dist, SECONDS to 10, RENDERER (SDL_RENDER_DRIVER) to
# software, REPEATS to 3.
# Needs xvfb and xdotool.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dist=$(cd "${1:-$here/../../build/dist}" && pwd) seconds=${2:-10} renderer=${3:-software}
repeats=${4:-3}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$0" "$dist" "$seconds" "$renderer" \
    "$repeats"
fi
command -v xdotool >/dev/null || { echo "measure_desktop.sh needs xdotool" >&2; exit 1; }

dir=$(mktemp -d)
cleanup() {
  xdotool keyup Right 2>/dev/null || true
  if [ -n "${pid:-}" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
cp -r "$dist"/. "$dir"/
# A crew is already set, so the game goes straight to the operating screen; without
# acknowledgements a refused move does not stop the held key's moves.
printf '%s\r\n' IPATH=. SDEVICE=3 SDRVPATH=CTVOICE.DRV "SBPARMS=A220 I5 D1" SPEED=30 \
  PDEVICE=MOUSE MAXCARS=4 MSGACK=NONE SCRNSCRL=2 CLOCK=ON CREW=ABC >"$dir/MORVANT.INI"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
status_kib() { awk -v k="$1:" '$1 == k {print $2}' "/proc/$pid/status"; }
hz=$(getconf CLK_TCK)

# One window: processor share, and the memory at its end.
one_window() {  # label
  local before after
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  awk -v l="$1" -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
      -v rss="$(status_kib VmRSS)" -v hwm="$(status_kib VmHWM)" -v r="$renderer" \
    'BEGIN { printf "%-8s %s: cpu %.2f%% of one core over %d s (%d ticks); VmRSS %.1f MB, VmHWM %.1f MB\n",
                    l, r, 100 * t / hz / s, s, t, rss / 1024, hwm / 1024 }'
}

# REPEATS windows, each printed, then their medians against the goals.
measure() {  # label
  local i
  for i in $(seq "$repeats"); do one_window "$1"; done | tee "$dir/windows.txt"
  awk -v l="$1" '{ cpu[NR] = $4 + 0; rss[NR] = $14 + 0; hwm[NR] = $17 + 0 }
    function median(a, n,   i, j, t) {
      for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
    END { c = median(cpu, NR); r = median(rss, NR); h = median(hwm, NR);
          goal = l == "idle" ? sprintf(" (goal 2%%, ratio %.2f)", c / 2) : "";
          printf "%-8s median: cpu %.2f%%%s; VmRSS %.1f MB, VmHWM %.1f MB (goal 25 MB, ratio %.2f)\n",
                 l, c, goal, r, h, h / 25 }' "$dir/windows.txt" | tee -a "$dir/medians.txt"
}

cd "$dir"
SDL_RENDER_DRIVER=$renderer ./MORVANT.OVL >"$dir/out.txt" 2>&1 &
pid=$!
for _ in $(seq 100); do
  xdotool search --name '^MORVANT$' >/dev/null 2>&1 && break
  kill -0 "$pid" 2>/dev/null || { echo "the game ended early:" >&2; cat "$dir/out.txt" >&2; exit 1; }
  sleep 0.1
done
window=$(xdotool search --name '^MORVANT$' | head -1)
[ -n "$window" ] || { echo "the game did not open its window" >&2; exit 1; }
sleep 5  # the set-up, its fades and the first frames are not idling
measure idle
# Through XTest to the focused window, so that the server repeats the key as a held key.
xdotool windowfocus --sync "$window"
[ -n "${MORVANT_SHOTS:-}" ] && xwd -silent -id "$window" -out "$MORVANT_SHOTS/before.xwd"
xdotool keydown Right
measure key-held
xdotool keyup Right
[ -n "${MORVANT_SHOTS:-}" ] && xwd -silent -id "$window" -out "$MORVANT_SHOTS/after.xwd"
awk '{ cpu[$1] = $4 + 0 }
     END { if (cpu["idle"] > 0) printf "key held / idle processor use: ratio %.1f\n", cpu["key-held"] / cpu["idle"] }' \
  "$dir/medians.txt"
