#!/usr/bin/env bash
# Plays one scenario script through the headless runner in a scratch copy of the game
# directory and compares what the runner prints with the script's .expected file.
# Beside NAME.script: NAME.expected (required), NAME.ini (optional MORVANT.INI), and a
# first line "# args: ..." for extra runner arguments.
set -euo pipefail
runner=$1 dist=$2 script=$3
base=${script%.script}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$dist"/. "$dir"/
[ -f "$base.ini" ] && cp "$base.ini" "$dir/MORVANT.INI"
read -r -a args <<<"$(sed -n '1s/^# args: //p' "$script")"
actual=$("$runner" --dir "$dir" --script "$script" "${args[@]}" 2>&1) || true
if ! diff -u "$base.expected" <(printf '%s\n' "$actual"); then
  echo "scenario $(basename "$base") differs from its expected output" >&2
  exit 1
fi
