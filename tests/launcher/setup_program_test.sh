#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# MORVANT.SUP as the launcher runs it: without a terminal it writes the values it has;
# on a terminal (a pseudo-terminal made by script(1)) it asks for them.
set -euo pipefail
sup=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'IPATH=NONE\r\n' > MORVANT.INI
printf '\xe9\0\0PC driver' > SPEAKER.DRV
printf '\xe9\0\0CT driver' > SBLASTER.DRV

# Every line ends with CR LF and the game's eight keys come once each.
check_form() {
  [ "$(head -n 1 MORVANT.INI)" = "IPATH=$dir"$'\r' ] || fail "first line: $(head -n 1 MORVANT.INI)"
  [ "$(grep -c $'\r$' MORVANT.INI)" = "$(wc -l < MORVANT.INI)" ] || fail "a line without CR LF"
  for key in PDEVICE SDEVICE MAXCARS MSGACK SCRNSCRL CLOCK SPEED CREW; do
    [ "$(grep -c "^$key=" MORVANT.INI)" = 1 ] || fail "$key= not there once"
  done
}
value() { sed -n "s/^$1=\(.*\)\r\$/\1/p" MORVANT.INI; }

status=0
"$sup" < /dev/null > out.txt || status=$?
[ "$status" = 20 ] || fail "no terminal: exit $status"
[ ! -s out.txt ] || fail "no terminal: it asked something"
check_form
[ "$(value SDEVICE)" = 3 ] && [ "$(value SDRVPATH)" = SBLASTER.DRV ] || fail "default sound"
[ "$(value MAXCARS)" = 4 ] && [ "$(value SPEED)" = 30 ] || fail "defaults"

if command -v script > /dev/null; then
  # Pointing device, sound device, driver, card, cars (9 is refused), acknowledgement,
  # scroll margin, clock, speed, crew.
  status=0
  printf 'none\n1\n\n9\n6\nnone\n\noff\ns\nab\n' |
    script -qec "$sup" /dev/null > out.txt || status=$?
  [ "$status" = 20 ] || fail "terminal: exit $status"
  grep -q 'Please answer a number from 1 to 8' out.txt || fail "terminal: 9 cars accepted"
  check_form
  for pair in PDEVICE=NONE SDEVICE=1 SDRVPATH=SPEAKER.DRV MAXCARS=6 MSGACK=NONE SCRNSCRL=2 \
              CLOCK=OFF SPEED=34 CREW=AB; do
    [ "$(value "${pair%%=*}")" = "${pair#*=}" ] || fail "terminal: ${pair%%=*}=$(value "${pair%%=*}")"
  done
fi
echo "setup program: ok"
