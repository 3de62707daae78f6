#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a game in a real window under a virtual X server, driven by xdotool, recording
# it with --record; then replays the recording in the headless runner and checks that
# the replay ends as the live run did (same screen and state at the last idle point, the
# same exit) and that the runner's last screen is the live window's, pixel for pixel.
#   live_replay.sh DIST RUNNER GAME [OUTDIR]
# GAME is one of the games below (keys | pointer | stall). With OUTDIR the recording, its
# settings and the runner's output are kept there as a scenario (GAME.replay, GAME.ini,
# GAME.expected): how tests/scenarios/*.replay are made again.
set -euo pipefail
dist=$(realpath "$1") runner=$(realpath "$2") game=$3 keep=${4:+$(realpath "$4")}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$0" "$@"
fi
work=$(mktemp -d)
trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; [ -n "${MORVANT_KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)

# The settings of a test game, with no crew so that the game asks for one.
settings() {
  sed 's/^CREW=.*/CREW=/' "$here/../scenarios/whole_day.ini"
}
fresh_copy() {
  mkdir -p "$1"
  cp -r "$dist"/. "$1"/
  settings >"$1/MORVANT.INI"
}

fresh_copy "$work/live"
cd "$work/live"
# Starts the game in the window with the given options; sets pid and window.
start_game() {
  SDL_AUDIODRIVER=dummy ./MORVANT.OVL "$@" >"$work/live.out" 2>&1 &
  pid=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --pid "$pid" --name MORVANT 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the game's window did not open" >&2; exit 1; }
  sleep 1.5
}
# Waits for the game to end with 0.
end_game() {
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  local code=0
  wait "$pid" || code=$?
  pid=
  [ "$code" = 0 ] || { echo "the game ended with $code" >&2; cat "$work/live.out" >&2; exit 1; }
}
start_game --record "$work/$game.replay"
k() { xdotool key --window "$window" "$@"; sleep 0.4; }
hold() { xdotool keydown --window "$window" "$1"; sleep "$2"; xdotool keyup --window "$window" "$1"; sleep 0.4; }
click() {  # at a pixel of the 640 x 480 screen, wherever the window put it
  local geometry x0 y0 w
  eval "$(xdotool getwindowgeometry --shell "$window")"
  w=$WIDTH
  xdotool mousemove --window "$window" $(($1 * w / 640)) $(($2 * w / 640)) click 1
  sleep 0.5
}

# A crew entry, moves, a coupler, a switch, a save, a menu visit (help), and the menu
# once more, shown when the live screen is taken; the last key quits.
k a b c Return
case $game in
  keys)
    hold Left 0.6
    k c g
    k Right Right Right
    k s g
    k m s
    sleep 1
    k m h
    sleep 0.5
    k Escape
    ;;
  pointer)
    click 464 276
    k Right Right
    click 448 272
    k Left Left Left
    k m s
    sleep 1
    k m r
    sleep 1
    k Return
    sleep 1
    ;;
  stall)
    # The machine stops for a second while the game waits for a key (a process
    # stopped, a laptop shut): the recording holds a jump, often at an idle point where
    # no check was due.
    # Where the stop falls decides where the jump is written: three of them.
    for _ in 1 2 3; do
      sleep 0.7
      kill -STOP "$pid"
      sleep 1
      kill -CONT "$pid"
    done
    sleep 0.5
    k Right
    ;;
  *) echo "no game $game" >&2; exit 2 ;;
esac
k m
sleep 1
import -window "$window" "$work/live.png"
k q
end_game

if [ "$game" = stall ]; then
  grep -q '^[0-9]*\.[0-9]* j [0-9]' "$work/$game.replay" ||
    { echo "the stop left no jump in the recording" >&2; exit 1; }
fi

# The replay, with the screen taken where the live run's recording ends.
fresh_copy "$work/replay"
"$runner" --dir "$work/replay" --replay "$work/$game.replay" >"$work/replay.out" 2>&1 || true
grep -q '^= replay ends as recorded at idle point ' "$work/replay.out" ||
  { echo "the replay did not end as recorded:" >&2; cat "$work/replay.out" >&2; exit 1; }
grep -qx '= exit 0' "$work/replay.out" || { cat "$work/replay.out" >&2; exit 1; }
fresh_copy "$work/shot"
echo "shot $work/replay.png" >"$work/shot.script"
"$runner" --dir "$work/shot" --replay "$work/$game.replay" --script "$work/shot.script" >/dev/null
# The window shows the screen scaled by a whole number: scale the runner's picture the
# same way before comparing.
width=$(identify -format %w "$work/live.png")
factor=$((width / 640))
[ $((factor * 640)) = "$width" ] || { echo "the window is $width wide: not a whole multiple" >&2; exit 1; }
convert "$work/replay.png" -scale "$((factor * 100))%" "$work/replay-scaled.png"
differ=$(compare -metric AE "$work/replay-scaled.png" "$work/live.png" null: 2>&1 || true)
[ "$differ" = 0 ] || { echo "the replay's last screen differs from the live one in $differ pixels" >&2; exit 1; }

# The replay in the window, ten times as fast: the player takes over at the menu the
# live run ended in, sees it as it was, and quits from it.
fresh_copy "$work/window"
cd "$work/window"
start_game --replay "$work/$game.replay" --speed 10
same=
for _ in $(seq 60); do
  import -window "$window" "$work/window.png"
  differ=$(compare -metric AE "$work/window.png" "$work/live.png" null: 2>&1 || true)
  [ "$differ" = 0 ] && same=1 && break
  sleep 0.5
done
[ -n "$same" ] || { echo "the window's replay never showed the live run's last screen" >&2; exit 1; }
# The recorded quit is not replayed: the game waits for the player.
sleep 1
kill -0 "$pid" 2>/dev/null || { echo "the replay ended without handing over" >&2; exit 1; }
k q
end_game

echo "$game: $(wc -c <"$work/$game.replay") bytes, $(cat "$work/replay.out" | tr '\n' ' ')"
if [ -n "$keep" ]; then
  cp "$work/$game.replay" "$keep/$game.replay"
  settings >"$keep/$game.ini"
  cp "$work/replay.out" "$keep/$game.expected"
fi
