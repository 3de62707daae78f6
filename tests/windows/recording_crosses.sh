#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# recording_crosses.sh FROM_RUNNER FROM_DIST TO_RUNNER TO_DIST SCRIPT: plays SCRIPT on one
# system's runner while recording it, then replays the recording on the other's: the
# replay must end as recorded (every screen and state checksum the same on the way).
# Each runs in a scratch copy of its own game directory, with the scenario's settings.
set -euo pipefail
from_runner=$1 from_dist=$2 to_runner=$3 to_dist=$4 script=$5
base=${script%.*}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for side in from to; do
  dist=${side}_dist
  mkdir "$scratch/$side"
  cp -r "${!dist}"/. "$scratch/$side"/
  [ -f "$base.ini" ] && cp "$base.ini" "$scratch/$side/MORVANT.INI"
done
read -r -a args <<<"$(sed -n '1s/^# args: //p' "$script")"
"$from_runner" --dir "$scratch/from" --script "$script" "${args[@]}" \
  --record "$scratch/game.replay" > "$scratch/recorded.txt" 2>&1 || true
[ -s "$scratch/game.replay" ] || { cat "$scratch/recorded.txt"; echo "nothing was recorded" >&2; exit 1; }
"$to_runner" --dir "$scratch/to" --replay "$scratch/game.replay" --any-build \
  > "$scratch/replayed.txt" 2>&1 || true
if ! grep -q '^= replay ends as recorded' "$scratch/replayed.txt"; then
  echo "the recording of $(basename "$script") parts on the other system:" >&2
  cat "$scratch/replayed.txt" >&2
  exit 1
fi
