#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays one scenario through the headless runner in a scratch copy of the game
# directory and compares what the runner prints with the scenario's .expected file.
# A scenario is NAME.script (statements; a first line "# args: ..." gives extra runner
# arguments) or NAME.replay (a recording, replayed whatever build made it: a change of
# behaviour shows as a parting from it). Beside it: NAME.expected (required) and
# NAME.ini (optional MORVANT.INI).
set -euo pipefail
runner=$1 dist=$2 script=$3
base=${script%.*}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$dist"/. "$dir"/
[ -f "$base.ini" ] && cp "$base.ini" "$dir/MORVANT.INI"
if [ "${script##*.}" = replay ]; then
  args=(--replay "$script" --any-build)
else
  read -r -a args <<<"$(sed -n '1s/^# args: //p' "$script")"
  args=(--script "$script" "${args[@]}")
fi
actual=$("$runner" --dir "$dir" "${args[@]}" 2>&1) || true
if ! diff -u "$base.expected" <(printf '%s\n' "$actual"); then
  echo "scenario $(basename "$base") differs from its expected output" >&2
  if [ "${script##*.}" = replay ]; then
    echo "(a recording refused for other data files is made again by" \
      "tests/replay/live_replay.sh, see tests/scenarios/README.md)" >&2
  fi
  exit 1
fi
