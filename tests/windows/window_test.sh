#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# window_test.sh ZIP NATIVE: the zip's MORVANT.EXE played under Wine in a window on Xvfb
# as a player would, from a read-only unpacked folder: twice by NATIVE's play-through
# driver (the title, the operating screen, a crew, QUIT), then a session step by step
# (the operating screen, an arrow key, a zero-hold click, Alt+Enter and back, the run
# options, QUIT), recorded and checked against NATIVE's runner replaying it. The
# player's files must land only in %LOCALAPPDATA%\MORVANT. Then the figures of the same
# run: the time to the title, and the processor used while waiting at the operating
# screen, beside the Linux build's (NATIVE/dist). Needs WINEPREFIX (a prefix of its own)
# in the environment; MORVANT_WINDOW_TEST_KEEP=DIR keeps what a failed step saw.
set -euo pipefail
zip=$(realpath "$1") native=$(realpath "$2")
: "${WINEPREFIX:?a Wine prefix of its own}"
driver=$native/tests/package/morvant-play-through
[ -x "$driver" ] || { echo "no play-through driver in $native" >&2; exit 1; }
scratch=$(mktemp -d)
xvfb=
session_pid=
cleanup() {
  [ -z "$session_pid" ] || kill "$session_pid" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  chmod -R u+w "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
# What a failed step saw, kept where MORVANT_WINDOW_TEST_KEEP says (the scratch goes).
keep_pictures() {
  [ -n "${MORVANT_WINDOW_TEST_KEEP:-}" ] || return 0
  mkdir -p "$MORVANT_WINDOW_TEST_KEEP" && cp "$scratch"/*.png "$scratch"/session.* "$MORVANT_WINDOW_TEST_KEEP"/ 2>/dev/null || true
}
fail() { keep_pictures; echo "window test: $*" >&2; exit 1; }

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

# A player's session in the window, recorded by the game's own --record: each step acts,
# then polls (to a generous deadline) for the picture it expects. The picture is read out
# of screenshots of the screen at the 640 x 480 picture's pixel centres, wherever the
# window puts it (4:3, centred); the recording, replayed by the Linux runner to the same
# points, gives the pictures the window must have shown.
runner=$native/dist/morvant-headless
window_id() { timeout 10 xdotool search --onlyvisible --name '^MORVANT$' 2>/dev/null | head -n 1; }
geometry() {  # x y width height of the game's window on the screen
  local w
  w=$(window_id)
  [ -n "$w" ] && timeout 10 xwininfo -id "$w" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF }
    /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}
# The picture the window shows, as 640 x 480 pixels, into NAME.png. A screenshot of the
# whole screen (one of the window alone is sometimes black under Wine), never a bare
# import, which would wait for a click.
snap() {  # name
  local x y w h
  read -r x y w h < <(geometry) && [ -n "$h" ] || return 1
  timeout 20 import -window root "$scratch/screen.png" 2>/dev/null || return 1
  awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" 'BEGIN { s = w / 640 < h / 480 ? w / 640 : h / 480
    printf "%dx%d+%d+%d\n", 640 * s + 0.5, 480 * s + 0.5, x + int((w - 640 * s) / 2), y + int((h - 480 * s) / 2) }' |
    { read -r crop; convert "$scratch/screen.png" -crop "$crop" +repage -sample '640x480!' "$scratch/$1.png"; }
}
colour() { convert "$scratch/$1.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }  # name x y
# The game's clock goes on in real time in the window and in virtual time in the runner:
# its line is left out of comparisons after the crew has started the day.
unclocked() { convert "$scratch/$1.png" -fill black -draw 'rectangle 464,92 639,105' "$scratch/$2.png"; }
same() { [ "$(compare -metric AE "$scratch/$1.png" "$scratch/$2.png" null: 2>&1)" = 0 ]; }
same_unclocked() { unclocked "$1" u1 && unclocked "$2" u2 && same u1 u2; }
region() { convert "$scratch/$1.png" -crop "$2" +repage "$scratch/$3.png"; }  # name WxH+X+Y out
track() { region "$1" 640x150+0+145 "$2"; }
# The picture settled with the message line changed from REFERENCE's: the game answered.
answered() {  # name reference
  settled "$1" && region "$1" 640x24+0+452 line_now && region "$2" 640x24+0+452 line_before &&
    ! same line_now line_before
}
await() {  # seconds what command...: polls until the command holds
  local until=$((SECONDS + $1)) what=$2; shift 2
  until "$@"; do
    [ $SECONDS -lt $until ] || fail "session: $what never came"
    sleep 0.2
  done
}
shows() { snap now && [ "$(colour now "$1" "$2")" = "$3" ]; }  # x y RRGGBB
# The picture holds still across two screenshots: what it settled on goes into NAME.png.
settled() {  # name
  snap "$1" && sleep 0.3 && snap settled_again && same "$1" settled_again
}
settled_showing() { settled "$1" && [ "$(colour "$1" "$2" "$3")" = "$4" ]; }  # name x y RRGGBB
keys() {
  timeout 10 xdotool windowfocus --sync "$(window_id)" 2>/dev/null || true
  timeout 10 xdotool key --delay 250 "$@"
}
sized() { [ "$(geometry)" = "$*" ]; }
track_moved() { snap now && track now track_now && ! same track_before track_now; }
session_ended() { ! kill -0 "$session_pid" 2>/dev/null; }

recording=$scratch/session.rec
# The replay needs the player's files as they were at the start (the run options change them).
cp -r "$appdata" "$scratch/players_files"
(cd "$scratch/cwd" && exec /usr/bin/wine "$folder/MORVANT.EXE" --record "$(winepath -w "$recording")" \
  >"$scratch/session.txt" 2>"$scratch/session.err") &
session_pid=$!
await 60 "the title" shows 320 20 007500
await 60 "the operating screen" settled_showing operating 250 40 FFE700
read -r wx wy ww wh < <(geometry)
keys a b Return
await 60 "the crew's day under way" answered crewed operating
track crewed track_before
keys Right
await 60 "the train moving on the arrow key" track_moved
await 60 "the move done" settled moved
# The view's button one step east: a press and a release with nothing between them.
read -r vx vy < <(awk -v x="$wx" -v y="$wy" -v w="$ww" -v h="$wh" 'BEGIN { s = w / 640 < h / 480 ? w / 640 : h / 480
  printf "%d %d\n", x + int((w - 640 * s) / 2) + 124.5 * s, y + int((h - 480 * s) / 2) + 431.5 * s }')
timeout 10 xdotool mousemove --sync "$vx" "$vy" mousedown 1 mouseup 1
track moved track_before
await 60 "the view moving on the click" track_moved
await 60 "the click done" settled clicked
keys alt+Return
await 60 "the full screen" sized 0 0 1600 1200
await 60 "the whole picture in the full screen" settled full
same_unclocked full clicked || fail "the full screen shows another picture than the window did"
keys alt+Return
await 60 "the window again" sized "$wx" "$wy" "$ww" "$wh"
await 60 "the whole picture in the window again" settled back
same_unclocked back clicked || fail "the window shows another picture after the full screen"
keys m o
await 60 "the question before the run options" answered asked back
keys Return
await 60 "the run options" settled_showing options 5 300 0000AA
keys c Left Left Left
changed_from() { settled "$1" && ! same "$1" "$2"; }
await 60 "the cars line changed" changed_from cars options
keys Return
await 60 "the title again" shows 320 20 007500
await 60 "the operating screen again" settled_showing maxcars 250 40 FFE700
keys a b Return  # the run options keep no crew: the game asks again
await 60 "the crew's second day under way" answered crewed_again maxcars
keys m q
goodbye() {
  session_ended && return 0
  keys Return  # the goodbye stays in the window until a key
  false
}
await 60 "the end after QUIT" goodbye
wait "$session_pid" || fail "the session ended with status $?"
grep -q 'We hope you enjoyed the Halvorn!' "$scratch/session.txt" || fail "the session said no goodbye"
grep -q '^MAXCARS=1' "$appdata/MORVANT.INI" || fail "the run options did not keep MAXCARS=1"

# The recording played by the Linux runner, in a copy of the unpacked folder with the
# player's files beside it (the same data files, as the recording checks).
replayed=$scratch/replayed
cp -r "$folder" "$replayed" && chmod -R u+w "$replayed" && cp "$scratch"/players_files/* "$replayed"/
idle_point() {  # which(first|last) kind [character]: where that input was recorded
  awk -v which="$1" -v kind="$2" -v ch="${3:-}" '$1 ~ /^[0-9]+\.[0-9]+$/ { split($1, n, "."); at += n[1]
    if ($2 == kind && (ch == "" || $3 == ch)) { found = at; if (which == "first") exit } }
    END { if (found != "") print found }' "$recording"
}
replay_to() {  # idle point, then the script's lines: plays the script from that point on
  local at=$1; shift
  printf '%s\n' "$@" >"$scratch/replay.script"
  "$runner" --dir "$replayed" --replay "$recording" --any-build --at "$at" \
    --script "$scratch/replay.script" 2>&1
}
# The operating screen before the crew: pixel for pixel what the runner shows there.
at=$(idle_point first k)
[ -n "$at" ] || fail "no key in the recording"
replay_to "$at" "shot $scratch/runner_operating.png" >"$scratch/replay.txt" ||
  { cat "$scratch/replay.txt" >&2; fail "the runner did not replay the session"; }
same operating runner_operating || fail "the operating screen differs from the runner's shot"
# One press of the runner's own from just before the window's: the same view, so the
# window's click acted once (twice or not at all would show another part of the track).
at=$(idle_point first b)
[ -n "$at" ] || fail "no button press in the recording"
replay_to "$at" "click 124 431" "wait 1" "shot $scratch/runner_clicked.png" >"$scratch/replay.txt" ||
  { cat "$scratch/replay.txt" >&2; fail "the runner did not replay the click"; }
same_unclocked clicked runner_clicked || fail "the zero-hold click did not act exactly once"
# After the run options the game shows one car to switch, as the window did.
at=$(idle_point last k 97)
replay_to "$at" "shot $scratch/runner_maxcars.png" "read 60 123 20" >"$scratch/replay.txt" ||
  { cat "$scratch/replay.txt" >&2; fail "the runner did not replay the run options"; }
grep -q '^= read CARS TO SWITCH\.*1 *$' "$scratch/replay.txt" ||
  fail "the game does not show MAXCARS=1: $(grep '^= read' "$scratch/replay.txt")"
same maxcars runner_maxcars || fail "the window after the run options differs from the runner's shot"
echo "Windows, a session: the operating screen as the runner's shot, the arrow key," \
  "a zero-hold click once, Alt+Enter and back, MAXCARS=1 by the run options, QUIT"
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
