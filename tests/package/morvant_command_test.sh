#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# morvant_command_test.sh MORVANT APP_ID: the morvant command against a stand-in
# installation (programs that log where and how they were started): the game directory
# it makes and what it keeps there, its options, the name it gives the windows, and a
# game directory it cannot use, which must stop it before any program starts and leave
# the player's files as they were.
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
  printf '#!/bin/sh\necho "%s $PWD" >> "$MORVANT_TEST_LOG"\necho "$0" > "$MORVANT_TEST_LOG.from"\necho "$SDL_VIDEO_X11_WMCLASS $SDL_VIDEO_WAYLAND_WMCLASS" > "$MORVANT_TEST_LOG.class"\necho "$*" > "$MORVANT_TEST_LOG.args"\n' \
    "$program" > "$prefix/libexec/morvant/$program"
done
# Setup without a terminal writes its defaults whole (a new file renamed into place) and
# ends with 20.
printf '#!/bin/sh\necho "MORVANT.SUP $PWD" >> "$MORVANT_TEST_LOG"\nprintf "IPATH=.\\r\\nCREW=\\r\\n" > .INI.$$ && mv -f .INI.$$ MORVANT.INI\nexit 20\n' \
  > "$prefix/libexec/morvant/MORVANT.SUP"
printf '#!/bin/sh\necho "$*" > "$MORVANT_TEST_LOG.message"\n' > "$prefix/libexec/morvant/morvant-message"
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

# A first run: the directory is made, set up, and the launcher started in it from where it
# is installed; the directory holds the settings and nothing of the game's own.
home=$top/home
run "$home" "$top/data" || fail "first run: status $?: $(cat "$top/out")"
game=$top/data/morvant
[ "$(cat "$top/log")" = "MORVANT.SUP $game
MORVANT $game" ] || fail "first run started: $(cat "$top/log")"
[ "$(cat "$top/log.from")" = "$prefix/libexec/morvant/MORVANT" ] ||
  fail "first run: the launcher ran from $(cat "$top/log.from")"
[ "$(ls -A "$game")" = MORVANT.INI ] || fail "first run left $(ls -A "$game")"
[ "$(cat "$top/log.class")" = "$app_id $app_id" ] ||
  fail "the windows are not told the desktop entry's name: $(cat "$top/log.class")"

# A later run: the player's files stay, setup stays away, and what an older version
# copied in goes (a planted link as the link alone, never what it points to).
printf 'IPATH=.\r\nCREW=ABC\r\n' > "$game/MORVANT.INI"
printf 'saved' > "$game/ABC.SAV"
printf 'broken' > "$game/MORVANT.OVL"
printf 'track v1' > "$game/MORVANT.TBL"
touch "$game/.MORVANT.TBL.a1b2C3"
printf 'track v1' > "$top/victim"
ln -s "$top/victim" "$game/MORVANT.SUP"
run "$home" "$top/data" || fail "later run: status $?"
[ "$(cat "$top/log")" = "MORVANT $game" ] || fail "later run started: $(cat "$top/log")"
[ "$(cd "$game" && ls -A | sort | tr '\n' ' ')" = "ABC.SAV MORVANT.INI " ] ||
  fail "later run: the old copies stay: $(ls -A "$game")"
[ "$(cat "$game/MORVANT.INI")" = $'IPATH=.\r\nCREW=ABC\r' ] || fail "later run: settings lost"
[ "$(cat "$game/ABC.SAV")" = saved ] || fail "later run: saved assignment lost"
[ "$(cat "$top/victim")" = "track v1" ] || fail "later run: wrote through a link"

# A settings file a first run cut short, empty or a link to nothing, is set up again.
for broken in empty dangling; do
  rm -f "$game/MORVANT.INI"
  case $broken in
    empty) : > "$game/MORVANT.INI" ;;
    dangling) ln -s "$top/nowhere" "$game/MORVANT.INI" ;;
  esac
  run "$home" "$top/data" || fail "$broken settings: status $?"
  [ "$(cat "$top/log")" = "MORVANT.SUP $game
MORVANT $game" ] || fail "$broken settings: $(cat "$top/log")"
  [ -s "$game/MORVANT.INI" ] || fail "$broken settings: none written"
done

# Without XDG_DATA_HOME, or with a relative one, the directory is under HOME; a relative
# HOME is no directory at all.
for data in - relative/path; do
  run "$home" "$data" || fail "XDG_DATA_HOME=$data: status $?"
  [ "$(cat "$top/log")" = "MORVANT.SUP $home/.local/share/morvant
MORVANT $home/.local/share/morvant" ] || fail "XDG_DATA_HOME=$data: $(cat "$top/log")"
  rm -rf "$home/.local"
done
for data in - relative/path; do
  status=0
  (cd "$top" && run relative/home "$data") || status=$?
  [ $status = 1 ] && [ ! -s "$top/log" ] && grep -q "HOME ('relative/home') is not an absolute" "$top/out" ||
    fail "relative HOME, XDG_DATA_HOME=$data: status $status, $(cat "$top/out")"
  [ ! -e "$top/relative" ] || fail "relative HOME: made $(find "$top/relative")"
done
run relative/home "$top/data" || fail "relative HOME with XDG_DATA_HOME: status $?"
# With a display and no terminal, a refusal is shown in a window too, by the game's helper.
rm -f "$MORVANT_TEST_LOG.message"
status=0
env -u XDG_DATA_HOME HOME=relative/home DISPLAY=:99 "$prefix/bin/morvant" > "$top/out" 2>&1 || status=$?
[ $status = 1 ] && grep -q "^morvant: there is no directory for your game" "$MORVANT_TEST_LOG.message" ||
  fail "no refusal in a window: status $status, $(cat "$MORVANT_TEST_LOG.message" 2>&1)"

# Two first starts at once both start.
for i in 1 2; do
  (export MORVANT_TEST_LOG=$top/log$i; : > "$MORVANT_TEST_LOG"
   HOME=$home XDG_DATA_HOME=$top/twice "$prefix/bin/morvant" > "$top/out$i" 2>&1; echo $? > "$top/status$i") &
done
wait
for i in 1 2; do
  [ "$(cat "$top/status$i")" = 0 ] && grep -qx "MORVANT $top/twice/morvant" "$top/log$i" ||
    fail "start $i of two at once: status $(cat "$top/status$i"), $(cat "$top/out$i")"
done

# --install starts the installer, which reads the installed fresh settings when the game
# directory has none it can use.
for before in none empty; do
  rm -rf "$top/fresh"
  [ $before = none ] || { mkdir -p "$top/fresh/morvant"; : > "$top/fresh/morvant/MORVANT.INI"; }
  run "$home" "$top/fresh" --install || fail "--install, $before: status $?"
  [ "$(cat "$top/log")" = "INSTALL $top/fresh/morvant" ] || fail "--install: $(cat "$top/log")"
  [ -z "$(ls -A "$top/fresh/morvant")" ] || fail "--install, $before: left $(ls -A "$top/fresh/morvant")"
done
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

# A game directory that cannot be used: the message names it, nothing starts, the
# player's files are as they were.
expect_refusal() {  # case name, data home
  local status=0
  run "$home" "$2" || status=$?
  [ $status = 1 ] || fail "$1: status $status, $(cat "$top/out")"
  [ ! -s "$top/log" ] || fail "$1: started $(cat "$top/log")"
  sed "s/^/    /" "$top/out"
  grep -q "cannot use your game directory $2/morvant" "$top/out" || fail "$1: $(cat "$top/out")"
  grep -q "untouched" "$top/out" || fail "$1: says nothing of the player's files"
}
before=$(cd "$game" && ls -A | sort && cat MORVANT.INI ABC.SAV)

mkdir -p "$top/blocked"
printf 'a file' > "$top/blocked/morvant"
expect_refusal "a file where the directory goes" "$top/blocked"

mkdir "$game/MORVANT.TBL"
expect_refusal "a directory of a data file's name" "$top/data"
rmdir "$game/MORVANT.TBL"

# Root reads and writes anywhere, so for the rest the player is 'nobody'.
if [ "$(id -u)" = 0 ]; then runner=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
chmod -R a+rwX "$top/data"
touch "$top/log" "$top/log.from" "$top/log.class" && chmod a+w "$top"/log*
# A settings file the player cannot read is set up again.
chmod 000 "$game/MORVANT.INI"
run "$home" "$top/data" || fail "unreadable settings: status $?: $(cat "$top/out")"
grep -q "MORVANT.SUP $game" "$top/log" || fail "unreadable settings: $(cat "$top/log")"
before=$(cd "$game" && ls -A | sort && cat MORVANT.INI ABC.SAV)
printf 'gone' > "$game/MORVANT.TBL"
chmod a-w "$game"
expect_refusal "a read-only game directory" "$top/data"
runner=()
chmod u+w "$game"
rm "$game/MORVANT.TBL"
after=$(cd "$game" && ls -A | sort && cat MORVANT.INI ABC.SAV)
[ "$before" = "$after" ] || fail "the refusals changed the game directory"
echo "morvant command: ok"
