#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# screenshots.sh RUNNER DIST SCRIPT OUTDIR: plays SCRIPT through the headless runner in a
# scratch copy of the game directory DIST and keeps the pictures it takes in OUTDIR.
set -euo pipefail
runner=$1 dist=$2 script=$3 out=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$dist"/. "$dir"/
read -r -a args <<<"$(sed -n '1s/^# args: //p' "$script")"
(cd "$dir" && "$runner" --dir "$dir" --script "$script" "${args[@]}" > runner.log 2>&1) || {
  cat "$dir/runner.log" >&2
  exit 1
}
mkdir -p "$out"
for shot in $(sed -n 's/^shot //p' "$script"); do
  mv -f "$dir/$shot" "$out/$shot"
done
