#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# window_test.sh ZIP NATIVE: the zip's MORVANT.EXE played under Wine in a window on Xvfb
# as a player would (by NATIVE's play-through driver: the title, the operating screen, a
# crew, QUIT), from a read-only unpacked folder; the player's files must land only in
# %LOCALAPPDATA%\MORVANT. Then the figures of the same run: the time to the title, and
# the processor used while waiting at the operating screen, beside the Linux build's
# (NATIVE/dist). Needs WINEPREFIX (a prefix of its own) in the environment.
set -euo pipefail
zip=$(realpath "$1") native=$(realpath "$2")
: "${WINEPREFIX:?a Wine prefix of its own}"
driver=$native/tests/package/morvant-play-through
[ -x "$driver" ] || { echo "no play-through driver in $native" >&2; exit 1; }
scratch=$(mktemp -d)
xvfb=
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  chmod -R u+w "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "window test: $*" >&2; exit 1; }

# An X server of our own, on the first free display.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -noreset 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$scratch/display")

mkdir "$scratch/unpacked" "$scratch/cwd"
(cd "$scratch/unpacked" && cmake -E tar xf "$zip")
folder=$(echo "$scratch"/unpacked/morvant-*-win64)
[ -f "$folder/MORVANT.EXE" ] || fail "no MORVANT.EXE in the zip"
chmod -R a-w "$folder"
listing() { (cd "$1" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing "$folder")
# Wine names the prefix's user after the Unix one.
appdata=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/MORVANT
rm -rf "$appdata"

play() {  # what, out, command...
  local what=$1 out=$2; shift 2
  (cd "$scratch/cwd" && "$driver" "$out" "$@") > "$scratch/play.log" 2>&1 ||
    { cat "$scratch/play.log" >&2; fail "$what: the play-through failed"; }
  grep -q 'We hope you enjoyed the Halvorn!' "$out" || fail "$what: no goodbye: $(cat "$out")"
  echo "$what: $(tail -n 1 "$scratch/play.log")"
}
play "Windows, first start" "$scratch/out.txt" /usr/bin/wine "$folder/MORVANT.EXE"
play "Windows, later start" "$scratch/out.txt" /usr/bin/wine "$folder/MORVANT.EXE"
[ "$(listing "$folder")" = "$before" ] || fail "playing changed the unpacked folder"
[ -z "$(ls -A "$scratch/cwd")" ] || fail "files landed in the folder it was started from: $(ls -A "$scratch/cwd")"
[ -f "$appdata/MORVANT.INI" ] || fail "no settings in %LOCALAPPDATA%\\MORVANT"
grep -q "^SDRVPATH=[A-Z]" "$appdata/MORVANT.INI" || fail "the first settings name no sound driver"

# The Linux build from its own game directory, with the settings a first run writes.
linux=$scratch/linux
cp -r "$native/dist" "$linux"
(cd "$linux" && ./MORVANT.SUP </dev/null >/dev/null) || [ $? -eq 20 ] || fail "setup failed on Linux"
(cd "$linux" && "$driver" "$scratch/linux.txt" ./MORVANT) > "$scratch/play.log" 2>&1 ||
  { cat "$scratch/play.log" >&2; fail "Linux: the play-through failed"; }
echo "Linux: $(tail -n 1 "$scratch/play.log")"

# Processor time (user + system, in clock ticks) of a process and its threads.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
# The game left waiting at the operating screen for 10 s: the processor it and (under
# Wine) the wineserver of its prefix used meanwhile. A figure, never a pass or a fail.
idle_figure() {  # what, command...
  local what=$1; shift
  "$@" >/dev/null 2>&1 &
  local game=$!
  sleep 8  # past the title to the operating screen, which waits for a crew
  local server
  server=$( (pgrep -u "$(id -u)" "^wineserver" || true) | while read -r p; do
    tr '\0' '\n' < "/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$p"; done | head -n 1 || true)
  local g0 s0 g1 s1
  g0=$(ticks $game) s0=$(ticks "${server:-0}")
  sleep 10
  g1=$(ticks $game) s1=$(ticks "${server:-0}")
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  local hz
  hz=$(getconf CLK_TCK)
  echo "$what waiting 10 s at the operating screen: the game used $(( (g1 - g0) * 1000 / hz )) ms" \
       "of processor${server:+, the wineserver of its prefix $(( (s1 - s0) * 1000 / hz )) ms}"
}
idle_figure "Windows" /usr/bin/wine "$folder/MORVANT.EXE"
(cd "$linux" && idle_figure "Linux" ./MORVANT)
echo "zip: $(stat -c %s "$zip") bytes"
