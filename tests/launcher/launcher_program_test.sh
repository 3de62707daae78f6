#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real MORVANT program: without a display it ends as on a machine without VGA; on a
# display (Xvfb) a missing child file ends the chain with the DOS error's message.
set -euo pipefail
launcher=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'IPATH=NONE\r\n' > MORVANT.INI
printf '\xd9\0\xd9\0\xd9\0\xd9\0' > MORVANT.HDR
for child in MORVANT.SUP MORVANT.OVL; do
  code=20
  [ "$child" = MORVANT.OVL ] && code=0
  printf '#!/bin/sh\necho %s >> children.log\nexit %s\n' "$child" "$code" > "$child"
  chmod +x "$child"
done

status=0
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$launcher" > out.txt 2> err.txt ||
  status=$?
[ "$status" = 0 ] || fail "no display: exit $status"
grep -q 'Program requires VGA Graphics!' out.txt || fail "no display: $(cat out.txt)"
[ -s err.txt ] || fail "no display: no reason on standard error"
[ ! -e children.log ] || fail "no display: a child ran"

# On a display the game and the setup program run inside the launcher, but only where
# their files are, as DOS would have started them: without MORVANT.SUP the chain ends
# with DOS error 2, and the goodbye stays in the window until a key.
if command -v xvfb-run > /dev/null && command -v xdotool > /dev/null; then
  rm MORVANT.SUP
  status=0
  xvfb-run -a bash -c '
    "$1" > out.txt 2> err.txt & pid=$!
    for _ in $(seq 100); do grep -q Missing out.txt && break; sleep 0.1; done
    sleep 0.3
    kill -0 $pid 2> /dev/null && echo held > held.txt
    w=$(xdotool search --name MORVANT | head -1)
    [ -n "$w" ] && xdotool windowfocus "$w" key space
    for _ in $(seq 50); do kill -0 $pid 2> /dev/null || break; sleep 0.1; done
    kill $pid 2> /dev/null && touch stuck.txt
    wait $pid' _ "$launcher" || status=$?
  [ "$status" = 0 ] || fail "display: exit $status ($(cat err.txt))"
  grep -q 'Missing or Corrupt program files!' out.txt || fail "display: $(cat out.txt)"
  [ -e held.txt ] || fail "display: the goodbye did not stay in the window"
  [ ! -e stuck.txt ] || fail "display: a key did not close the goodbye"
  [ ! -e children.log ] || fail "display: a stand-in child ran as a process"
fi
echo "launcher program: ok"
