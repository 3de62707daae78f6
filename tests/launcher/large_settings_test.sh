#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A settings file of 100 MB costs the game, the launcher and the setup program no more
# than 1 MB above what they take with a small one, and they are done with it quickly:
# one file of line ends alone (the game stops at its first line) and one of lines with a
# key nobody reads (every program reads it to its end).
#   large_settings_test.sh MORVANT-HEADLESS MORVANT.SUP DIST_DIR
set -euo pipefail
runner=$(realpath "$1") sup=$(realpath "$2") dist=$(realpath "$3")
command -v /usr/bin/time > /dev/null || { echo "SKIP: /usr/bin/time is not installed"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$dist"/. "$dir"/
cd "$dir"
fail() { echo "FAIL: $*" >&2; exit 1; }
size=$((100 * 1024 * 1024))
slack_kb=1024

small() {
  printf 'IPATH=.\r\nSDEVICE=3\r\nSDRVPATH=CTVOICE.DRV\r\nSBPARMS=A220 I5 D1\r\nSPEED=30\r\n'
  printf 'PDEVICE=MOUSE\r\nMAXCARS=4\r\nMSGACK=KEY\r\nSCRNSCRL=2\r\nCLOCK=ON\r\nCREW=ABC\r\n'
}
printf 'wait 30\n' > idle.script

# Peak memory in kB and seconds of one run: "KB SECONDS".
measure() {
  /usr/bin/time -f '%M %e' -o time.txt "$@" < /dev/null > out.txt 2>&1 || true
  tail -n 1 time.txt
}
game() { measure "$runner" --program "$1" --dir "$dir" --script idle.script; }
setup() { measure "$sup"; }

check() {  # NAME BASE_KB KB SECONDS MAX_SECONDS
  echo "$1: ${3} kB (small file ${2} kB), ${4} s"
  [ "$3" -le $(($2 + slack_kb)) ] || fail "$1 takes $(($3 - $2)) kB more than with a small file"
  awk -v t="$4" -v m="$5" 'BEGIN { exit !(t <= m) }' || fail "$1 takes $4 s"
}

small > MORVANT.INI
read -r game_kb _ < <(game game)
read -r launcher_kb _ < <(game launcher)
read -r setup_kb _ < <(setup)

for kind in line-ends unread-keys; do
  write_big() {
    if [ "$kind" = line-ends ]; then
      head -c "$size" /dev/zero | tr '\0' '\n' > MORVANT.INI
    else
      head -c "$size" < <(yes 'X=') > MORVANT.INI
    fi
  }
  write_big
  # The game gives up at a first line without "=" at once; a file it must read to the end
  # may take longer (a sanitizer build is slower still).
  [ "$kind" = line-ends ] && game_limit=2 || game_limit=30
  read -r kb s < <(game game)
  grep -q '= exit 7' out.txt || fail "game on $kind: $(cat out.txt)"
  check "game, $kind" "$game_kb" "$kb" "$s" "$game_limit"
  read -r kb s < <(game launcher)
  grep -q 'Missing or Corrupt program files!' out.txt || fail "launcher on $kind: $(cat out.txt)"
  check "launcher, $kind" "$launcher_kb" "$kb" "$s" "$game_limit"
  read -r kb s < <(setup)
  check "setup, $kind" "$setup_kb" "$kb" "$s" 30
done
echo "PASS"
