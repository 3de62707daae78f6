#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Processor use of the chain's waits in its one window, as a percentage of one core, from
# the run time of all the launcher's threads (/proc/<pid>/task/*/schedstat, nanoseconds):
# the setup dialogue and the goodbye over SECONDS each, the title over its 1.5 s hold.
#   measure_waits.sh DIST [SECONDS]
# DIST is the built game directory. Without a display it runs itself under xvfb-run.
set -euo pipefail
dist=$(realpath "$1") seconds=${2:-10}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$0" "$@"
fi
command -v xdotool > /dev/null || { echo "needs xdotool" >&2; exit 1; }

dir=$(mktemp -d)
trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
cp -r "$dist"/. "$dir"/
printf 'IPATH=NONE\r\n' > "$dir/MORVANT.INI"

run_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{ns += $1} END {print ns}'; }
# Processor use while the program waits for `1` seconds.
measure() {
  local before after
  before=$(run_ns)
  sleep "$2"
  after=$(run_ns)
  awk -v ns=$((after - before)) -v s="$2" -v what="$1" 'BEGIN {
    p = 100 * ns / 1e9 / s
    printf "%s: %.3f%% of one core over %.1f s (goal 0.5%%, ratio %.2f)\n", what, p, s, p / 0.5 }'
}
key() { xdotool windowfocus "$window" key "$1"; }

(cd "$dir" && exec ./MORVANT > out.txt 2> err.txt) &
pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^MORVANT$' 2> /dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window" >&2; exit 1; }
sleep 1  # the dialogue is up and drawn
measure "setup dialogue" "$seconds"
key Return
sleep 0.2  # the title is drawn and revealed
measure "title (its hold)" 1.2
sleep 1.5  # the game starts, and asks for the crew
for k in a b Return; do key $k; sleep 0.2; done
key m
sleep 0.5
key q
sleep 1.5  # the last fade and the goodbye
measure "goodbye" "$seconds"
key space
wait "$pid"
pid=
