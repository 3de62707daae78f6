#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# in_own_wine.sh COMMAND [ARGS...]: the command (a wine command line) with a display and a
# Wine prefix of its own, both gone afterwards. Wine makes no window without a display,
# and none either in a prefix whose desktop was made, by a program before, without one;
# so the prefix is made here, on the display. Xvfb picks its display itself, so that
# builds running side by side never share one.
set -euo pipefail
scratch=$(mktemp -d)
xvfb=
cleanup() {
  WINEPREFIX=$scratch/prefix wineserver -k 2>/dev/null || true  # this prefix's server only
  [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
  rm -rf "$scratch"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1600x1200x24 -noreset 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$scratch/display") WINEPREFIX=$scratch/prefix
wineboot -i >/dev/null 2>&1
"$@"
