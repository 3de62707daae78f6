#!/usr/bin/env bash
# The real MORVANT program with stand-in children: without a display it ends as on a
# machine without VGA; on a display (Xvfb) it runs setup, shows the title, runs the game
# and closes with the game's message.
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

if command -v xvfb-run > /dev/null; then
  status=0
  start=$(date +%s.%N)
  xvfb-run -a "$launcher" > out.txt 2> err.txt || status=$?
  end=$(date +%s.%N)
  [ "$status" = 0 ] || fail "display: exit $status ($(cat err.txt))"
  grep -q 'We hope you enjoyed the Halvorn!' out.txt || fail "display: $(cat out.txt)"
  [ "$(cat children.log)" = $'MORVANT.SUP\nMORVANT.OVL' ] || fail "display: $(cat children.log)"
  echo "launcher: setup, title and game in $(echo "$end - $start" | bc 2>/dev/null || echo '?') s"
fi
echo "launcher program: ok"
