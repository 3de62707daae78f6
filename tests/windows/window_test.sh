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
  mkdir -p "$MORVANT_WINDOW_TEST_KEEP" && cp "$scratch"/*.png "$scratch"/session.* "$scratch"/replay.* "$MORVANT_WINDOW_TEST_KEEP"/ 2>/dev/null || true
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

# A player's session in the window, recorded by the game's own --record. The cars are
# drawn from the clock, so only that session can say what the window must show: the
# Linux runner replays the recording so far (it is written as the game goes) in a copy
# of the unpacked folder with the player's files of the start, and plays from a recorded
# point on what the runner's own input would do there. Each step acts, then polls (to a
# generous deadline) until the window shows that picture. The window's picture is read
# out of screenshots at the 640 x 480 picture's pixel centres, wherever the window puts
# it (4:3, centred).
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
# its line is left out of comparisons while the crew's day runs.
unclocked() { convert "$scratch/$1.png" -fill black -draw 'rectangle 464,92 639,105' "$scratch/$2.png"; }
same() { [ "$(compare -metric AE "$scratch/$1.png" "$scratch/$2.png" null: 2>&1)" = 0 ]; }
same_unclocked() { unclocked "$1" u1 && unclocked "$2" u2 && same u1 u2; }
region() { convert "$scratch/$1.png" -crop "$2" +repage "$scratch/$3.png"; }  # name WxH+X+Y out
await() {  # seconds what command...: polls until the command holds
  local until=$((SECONDS + $1)) what=$2; shift 2
  until "$@"; do
    [ $SECONDS -lt $until ] || fail "session: $what never came"
    sleep 0.2
  done
}
shows() { snap now && [ "$(colour now "$1" "$2")" = "$3" ]; }  # x y RRGGBB
# The picture holds still across two screenshots: what it settled on goes into NAME.png.
settled() { snap "$1" && sleep 0.3 && snap settled_again && same "$1" settled_again; }
# The message line changed from REFERENCE's: the game answered.
answered() {  # name reference
  settled "$1" && region "$1" 640x24+0+452 line_now && region "$2" 640x24+0+452 line_before &&
    ! same line_now line_before
}
keys() {
  timeout 10 xdotool windowfocus --sync "$(window_id)" 2>/dev/null || true
  timeout 10 xdotool key --delay 250 "$@"
}
sized() { [ "$(geometry)" = "$*" ]; }
session_ended() { ! kill -0 "$session_pid" 2>/dev/null; }

recording=$scratch/session.rec
replayed=$scratch/replayed
cp -r "$folder" "$replayed" && chmod -R u+w "$replayed" && cp "$appdata"/* "$replayed"/
idle_point() {  # which(first|last) kind [character]: where that input was recorded
  awk -v which="$1" -v kind="$2" -v ch="${3:-}" '$1 ~ /^[0-9]+\.[0-9]+$/ { split($1, n, "."); at += n[1]
    if ($2 == kind && (ch == "" || $3 == ch)) { found = at; if (which == "first") exit } }
    END { if (found != "") print found }' "$recording"
}
# The runner's picture into NAME.png: the recording replayed to AT ("end": as far as it
# goes), then the script's lines; what the runner printed goes into replay.txt.
replayed_picture() {  # name at line...
  local name=$1 at=$2; shift 2
  [ "$at" = end ] && at=() || at=(--at "$at")
  printf '%s\n' "$@" "shot $scratch/$name.png" >"$scratch/replay.script"
  # A fresh copy each time: a replay through the run options writes the settings.
  rm -rf "$scratch/replay_dir" && cp -r "$replayed" "$scratch/replay_dir"
  "$runner" --dir "$scratch/replay_dir" --replay "$recording" --any-build "${at[@]}" \
    --script "$scratch/replay.script" >"$scratch/replay.txt" 2>&1
}
# The window shows what the runner shows at the end of the recording so far.
as_replayed() {  # name
  replayed_picture "$1_runner" end && snap "$1" && same "$1" "$1_runner"
}
# The window shows the runner's REFERENCE.png (the clock left out).
shows_as() { snap "$1" && same_unclocked "$1" "$2"; }  # name reference
# Waits for the recorded input (first KIND [CHARACTER]) and makes the runner's picture of
# its own input in its stead, from just before it.
reference() {  # name kind character line...
  local name=$1 kind=$2 ch=$3 at; shift 3
  await 60 "the recording of the $name step" eval '[ -n "$(idle_point first "$kind" "$ch")" ]'
  at=$(idle_point first "$kind" "$ch")
  replayed_picture "$name" "$at" "$@" || { cat "$scratch/replay.txt" >&2; fail "the runner did not replay the $name step"; }
}

(cd "$scratch/cwd" && exec /usr/bin/wine "$folder/MORVANT.EXE" --record "$(winepath -w "$recording")" \
  >"$scratch/session.txt" 2>"$scratch/session.err") &
session_pid=$!
await 60 "the title" shows 320 20 007500
await 60 "the operating screen" shows 250 40 FFE700
# Before the crew nothing moves: the very picture, pixel for pixel.
await 60 "the operating screen as the runner shows it" as_replayed operating
read -r wx wy ww wh < <(geometry)
keys a b Return
await 60 "the crew's day under way" answered crewed operating
keys Right
# The runner's own Right arrow from just before the window's: the train where it went.
reference moved k 0 "key Right" "wait 2"
await 60 "the train moved by the arrow key" shows_as moved_window moved
region operating 640x150+0+145 track_before && region moved 640x150+0+145 track_after
! same track_before track_after || fail "the arrow key left the train's part of the picture as it was"
# The view's button one step east: a press and a release with nothing between them. The
# runner's one click from just before the window's gives the view after one step; two,
# or none, would show another part of the track.
read -r vx vy < <(awk -v x="$wx" -v y="$wy" -v w="$ww" -v h="$wh" 'BEGIN { s = w / 640 < h / 480 ? w / 640 : h / 480
  printf "%d %d\n", x + int((w - 640 * s) / 2) + 124.5 * s, y + int((h - 480 * s) / 2) + 431.5 * s }')
timeout 10 xdotool mousemove --sync "$vx" "$vy" mousedown 1 mouseup 1
reference clicked b "" "click 124 431" "wait 1"
await 60 "the view moved once by the zero-hold click" shows_as clicked_window clicked
region moved 640x150+0+145 track_before && region clicked 640x150+0+145 track_after
! same track_before track_after || fail "the click left the view as it was"
keys alt+Return
await 60 "the full screen" sized 0 0 1600 1200
await 60 "the whole picture in the full screen" shows_as full clicked
keys alt+Return
await 60 "the window again" sized "$wx" "$wy" "$ww" "$wh"
await 60 "the whole picture in the window again" shows_as back clicked
keys m o
await 60 "the question before the run options" answered asked back
keys Return
await 60 "the run options" shows 5 300 0000AA
snap options
keys c Left Left Left
changed_from() { settled "$1" && ! same "$1" "$2"; }
await 60 "the cars line changed" changed_from cars options
keys Return
await 60 "the title again" shows 320 20 007500
await 60 "the operating screen again" shows 250 40 FFE700
# The runner reads one car to switch where the window shows the same picture.
await 60 "the operating screen after the run options as the runner shows it" as_replayed maxcars
replayed_picture maxcars_read end "read 60 123 20" || { cat "$scratch/replay.txt" >&2; fail "the runner did not replay the run options"; }
grep -q '^= read CARS TO SWITCH\.*1 *$' "$scratch/replay.txt" ||
  fail "the game does not show MAXCARS=1: $(grep '^= read' "$scratch/replay.txt")"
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
  # Only a Wine game has a server to count: the one left from the Windows run may still be
  # ending while the Linux game is measured.
  local server=
  [ "$1" = /usr/bin/wine ] && server=$( (pgrep -u "$(id -u)" "^wineserver" || true) | while read -r p; do
    tr '\0' '\n' < "/proc/$p/environ" 2>/dev/null | grep -x "WINEPREFIX=$WINEPREFIX" >/dev/null && echo "$p"; done | head -n 1 || true)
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
