#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game measured as a player meets it, on one virtual X server in one run:
# processor use in each state where it waits for the player, wake-ups at the operating
# screen, key to screen for an arrow move and for Tab, the pace of a held arrow key,
# resident memory, each against a bare SDL2 window that waits for events
# (morvant_bare_sdl_window) and against its goal.
#   measure_game.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$(cd "$1" && pwd) seconds=${2:-10}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$0" "$@"
fi
probes=$build/tests/desktop
. "$(dirname "$0")/measure_setup.sh"
trap 'for p in ${game:-} ${bare:-}; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done; rm -rf "$dir"' EXIT

# Percent of one core over $seconds, printed with the goal of 0.5% and the ratio to it.
measure() {  # pid, what
  local before after
  sleep 1  # the state's first drawing is not waiting
  before=$(cpu_ns "$1"); sleep "$seconds"; after=$(cpu_ns "$1")
  awk -v n=$((after - before)) -v s="$seconds" -v w="$2" 'BEGIN {
    p = n / 1e7 / s; printf "cpu %-34s %.3f%% of one core over %d s (goal 0.5%%, ratio %.2f)\n", w, p, s, p / 0.5 }'
}
# Voluntary context switches of every thread over $seconds: each is a wait that ended
# (a timeout, input, or the answer to a question put to the X server).
wakeups() {  # pid, what
  local before after
  snap() { for t in /proc/"$1"/task/*; do echo "$(cat "$t/comm")" "$(awk '/^voluntary_ctxt/ { print $2 }' "$t/status")"; done | sort; }
  before=$(snap "$1"); sleep "$seconds"; after=$(snap "$1")
  join <(echo "$before") <(echo "$after") | awk -v s="$seconds" -v w="$2" '
    { n = $3 - $2; total += n; threads = threads sprintf(" %s %d", $1, n) }
    END { printf "wake-ups %-29s %d in %d s (goal one a clock tick, %d; by thread:%s)\n", w, total, s, s, threads }'
}
# The pace of a held arrow key: the moments the X server was sent a frame (the picture's
# shared-memory request, traced by strace), as frames a second and the median time
# between two, which the program's pauses set (a clock tick's frame falls in between).
held_pace() {  # pid, key
  local trace
  trace=$(mktemp)
  xdotool keydown "$2"; sleep 0.3
  timeout 2 strace -f -tt -e trace=writev -o "$trace" -p "$1" 2>/dev/null || true
  xdotool keyup "$2"
  grep -F 'iov_base="\202\3\n\0' "$trace" |
    awk '{ split($2, t, ":"); s = t[1] * 3600 + t[2] * 60 + t[3]; if (n++) print (s - last) * 1000; last = s }' |
    sort -n | awk -v k="$2" '{ gap[NR] = $1; total += $1 } END {
      printf "pace %s held: %.1f frames a second, median %.1f ms between two (a move a pass)\n", k, total ? NR * 1000 / total : 0, NR ? gap[int((NR + 1) / 2)] : 0 }'
  rm -f "$trace"
}
keys() { xdotool key --delay 120 "$@"; }
rss_kib() { awk '/^VmRSS/ { print $2 }' /proc/"$1"/status; }

"$probes/morvant_bare_sdl_window" 600 >/dev/null &
bare=$!
window_of "bare SDL2" >/dev/null
measure "$bare" "bare SDL2 window waiting"
wakeups "$bare" "bare SDL2 window waiting"
bare_rss=$(rss_kib "$bare")
"$probes/morvant_screen_latency" "bare SDL2" Right,Left 60 530 565
kill "$bare"; wait "$bare" 2>/dev/null || true; bare=

(cd "$dir" && exec ./MORVANT.OVL >/dev/null 2>&1) &
game=$!
w=$(window_of MORVANT)
sleep 2
measure "$game" "operating screen"
wakeups "$game" "operating screen"
game_rss=$(rss_kib "$game")
# The train's band of rows at twice the size, and the button row.
"$probes/morvant_screen_latency" MORVANT Right,Left 60 530 565
"$probes/morvant_screen_latency" MORVANT Tab 60 820 900
# As long each way, so that the train ends where it began.
held_pace "$game" Right
held_pace "$game" Left
awk -v g="$game_rss" -v b="$bare_rss" 'BEGIN {
  printf "rss game %d KiB, bare SDL2 window %d KiB (goal 18432 KiB, ratio %.2f; to the bare window %.2f)\n", g, b, g / 18432, g / b }'
keys Escape
# West into the foreign road: a rule message that waits for A.
xdotool key --delay 150 $(printf 'Left %.0s' $(seq 30))
measure "$game" "message waiting for A"
xdotool keydown Right
measure "$game" "message waiting for A, a key held"
xdotool keyup Right
keys a
sleep 1
keys m
measure "$game" "menu"
keys h
measure "$game" "help viewer"
keys Escape Escape
sleep 1
keys w
measure "$game" "crew entry"
