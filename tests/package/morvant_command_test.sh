#!/usr/bin/env bash
# morvant_command_test.sh MORVANT APP_ID: the morvant command against a stand-in
# installation (programs that log where and how they were started): the game directory
# it lays out, what it keeps, its options, the name it gives the windows, and a refresh
# that fails, which must stop before any program starts and leave the player's files as
# they were.
set -euo pipefail
command=$(realpath "$1") app_id=$2  # the name of the desktop entry
top=$(mktemp -d)
trap 'chmod -R u+w "$top"; rm -rf "$top"' EXIT
chmod 755 "$top"
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$top/usr
mkdir -p "$prefix/bin" "$prefix/libexec/morvant" "$prefix/share/morvant"
cp "$command" "$prefix/bin/morvant"
for program in MORVANT INSTALL MORVANT.OVL; do
  printf '#!/bin/sh\necho "%s $PWD" >> "$MORVANT_TEST_LOG"\necho "$SDL_VIDEO_X11_WMCLASS $SDL_VIDEO_WAYLAND_WMCLASS" > "$MORVANT_TEST_LOG.class"\necho "$*" > "$MORVANT_TEST_LOG.args"\n' \
    "$program" > "$prefix/libexec/morvant/$program"
done
# Setup without a terminal writes its defaults and ends with 20.
printf '#!/bin/sh\necho "MORVANT.SUP $PWD" >> "$MORVANT_TEST_LOG"\nprintf "IPATH=.\\r\\nCREW=\\r\\n" > MORVANT.INI\nexit 20\n' \
  > "$prefix/libexec/morvant/MORVANT.SUP"
chmod 755 "$prefix"/libexec/morvant/*
printf 'track v1' > "$prefix/share/morvant/MORVANT.TBL"
printf 'IPATH=NONE\r\n' > "$prefix/share/morvant/MORVANT.INI"
chmod -R a+rX "$top"

export MORVANT_TEST_LOG=$top/log
run() {  # home, data home (or -), arguments...: the command's status; output in $top/out
  local home=$1 data=$2
  shift 2
  : > "$MORVANT_TEST_LOG"
  local status=0
  unset DISPLAY WAYLAND_DISPLAY  # a refusal would also show in a window
  if [ "$data" = - ]; then
    env -u XDG_DATA_HOME HOME="$home" "${runner[@]}" "$prefix/bin/morvant" "$@" > "$top/out" 2>&1 || status=$?
  else
    HOME="$home" XDG_DATA_HOME="$data" "${runner[@]}" "$prefix/bin/morvant" "$@" > "$top/out" 2>&1 ||
      status=$?
  fi
  return $status
}
runner=()

# A first run: the directory is made, filled, set up, and the launcher started in it.
home=$top/home
run "$home" "$top/data" || fail "first run: status $?: $(cat "$top/out")"
game=$top/data/morvant
[ "$(cat "$top/log")" = "MORVANT.SUP $game
MORVANT $game" ] || fail "first run started: $(cat "$top/log")"
cmp -s "$game/MORVANT.TBL" "$prefix/share/morvant/MORVANT.TBL" || fail "first run: no data"
[ -x "$game/MORVANT.OVL" ] || fail "first run: the game is not executable"
[ -z "$(ls -A "$game" | grep '^\.')" ] || fail "first run left $(ls -A "$game")"
[ "$(cat "$top/log.class")" = "$app_id $app_id" ] ||
  fail "the windows are not told the desktop entry's name: $(cat "$top/log.class")"
# What a killed refresh left behind goes with the next one.
touch "$game/.MORVANT.TBL.a1b2C3"

# A later run: the player's files stay, changed installed files come, setup stays away.
printf 'IPATH=.\r\nCREW=ABC\r\n' > "$game/MORVANT.INI"
printf 'saved' > "$game/ABC.SAV"
printf 'track v2' > "$prefix/share/morvant/MORVANT.TBL"
printf 'broken' > "$game/MORVANT.OVL"  # a program damaged in the game directory
run "$home" "$top/data" || fail "later run: status $?"
cmp -s "$game/MORVANT.OVL" "$prefix/libexec/morvant/MORVANT.OVL" || fail "later run: damage kept"
[ "$(cat "$top/log")" = "MORVANT $game" ] || fail "later run started: $(cat "$top/log")"
[ "$(cat "$game/MORVANT.TBL")" = "track v2" ] || fail "later run: data not refreshed"
[ "$(cat "$game/MORVANT.INI")" = $'IPATH=.\r\nCREW=ABC\r' ] || fail "later run: settings lost"
[ "$(cat "$game/ABC.SAV")" = saved ] || fail "later run: saved assignment lost"
[ ! -e "$game/.MORVANT.TBL.a1b2C3" ] || fail "later run: what a killed refresh left stays"

# Without XDG_DATA_HOME, or with a relative one, the directory is under HOME.
for data in - relative/path; do
  run "$home" "$data" || fail "XDG_DATA_HOME=$data: status $?"
  [ "$(cat "$top/log")" = "MORVANT.SUP $home/.local/share/morvant
MORVANT $home/.local/share/morvant" ] || fail "XDG_DATA_HOME=$data: $(cat "$top/log")"
  rm -rf "$home/.local"
done

# --install starts the installer on a fresh installation; the options answer alone.
run "$home" "$top/fresh" --install || fail "--install: status $?"
[ "$(cat "$top/log")" = "INSTALL $top/fresh/morvant" ] || fail "--install: $(cat "$top/log")"
[ "$(cat "$top/fresh/morvant/MORVANT.INI")" = $'IPATH=NONE\r' ] || fail "--install: settings"
run "$home" "$top/data" --version && grep -qx 'morvant [0-9][0-9.]*' "$top/out" ||
  fail "--version: $(cat "$top/out")"
run "$home" "$top/data" --help && grep -q '^Usage: morvant \[--install\]' "$top/out" ||
  fail "--help: $(cat "$top/out")"
# The window's options reach the program, a file named from where the command ran.
(cd "$top" && run "$home" "$top/data" --scale=integer --record rec.txt) || fail "--scale --record"
[ "$(cat "$top/log.args")" = "--scale=integer --record $top/rec.txt" ] ||
  fail "options passed on: $(cat "$top/log.args")"
run "$home" "$top/data" --install --replay /r.txt --speed 2 || fail "--install --replay"
[ "$(cat "$top/log.args")" = "--replay /r.txt --speed 2" ] || fail "replay: $(cat "$top/log.args")"
run "$home" "$top/data" --help && grep -q -- '--scale=sharp|integer|nearest' "$top/out" ||
  fail "--help names the window's options"
for wrong in --bogus "--install --install" --scale=huge "--record" "--speed fast"; do
  status=0
  run "$home" "$top/data" $wrong || status=$?
  [ $status = 2 ] && [ ! -s "$top/log" ] && grep -q "morvant --help" "$top/out" ||
    fail "'$wrong': status $status, $(cat "$top/out")"
done

# A refresh that fails: the message names the directory, nothing starts, the player's
# files and the programs already there are as they were.
expect_refusal() {  # case name, data home
  local status=0
  run "$home" "$2" || status=$?
  [ $status = 1 ] || fail "$1: status $status, $(cat "$top/out")"
  [ ! -s "$top/log" ] || fail "$1: started $(cat "$top/log")"
  sed "s/^/    /" "$top/out"
  grep -q "cannot refresh the game files in $2/morvant" "$top/out" || fail "$1: $(cat "$top/out")"
  grep -q "untouched" "$top/out" || fail "$1: says nothing of the player's files"
}
printf 'track v3' > "$prefix/share/morvant/MORVANT.TBL"
before=$(cd "$game" && ls -A | sort && cat MORVANT.INI ABC.SAV MORVANT.TBL)

mkdir -p "$top/blocked"
printf 'a file' > "$top/blocked/morvant"
expect_refusal "a file where the directory goes" "$top/blocked"

mv "$game/MORVANT.TBL" "$game/keep" && mkdir "$game/MORVANT.TBL"
expect_refusal "a directory where a data file goes" "$top/data"
rmdir "$game/MORVANT.TBL" && mv "$game/keep" "$game/MORVANT.TBL"

# Root reads and writes anywhere, so for the rest the player is 'nobody'.
if [ "$(id -u)" = 0 ]; then runner=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
chmod -R a+rwX "$top/data"
# An installed file that cannot be read, after a changed one: no copy is put in place.
printf 'hidden' > "$prefix/share/morvant/MORVANT.ZZZ"
chmod 000 "$prefix/share/morvant/MORVANT.ZZZ"
expect_refusal "an installed file that cannot be read" "$top/data"
rm "$prefix/share/morvant/MORVANT.ZZZ"
chmod a-w "$game"
expect_refusal "a read-only game directory" "$top/data"
runner=()
after=$(cd "$game" && ls -A | sort && cat MORVANT.INI ABC.SAV MORVANT.TBL)
[ "$before" = "$after" ] || fail "the refusals changed the game directory"
echo "morvant command: ok"
