#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every entry of NOT-BUGS.md names the test that pins it; each name must be a test that
# exists, so a renamed or removed pin shows here instead of leaving an entry unguarded.
#   not_bugs_pins.sh NOT-BUGS.md TEST_BINARY...
set -euo pipefail
notes=$1; shift
known=$(for binary in "$@"; do
  "$binary" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }'
done | sed -E 's#^([A-Za-z0-9_]+/)?##; s#/[^.]*\.#.#; s#/[A-Za-z0-9_]+$##; s#  .*##' | sort -u)
entries=$(grep -c '^### ' "$notes")
pins=$(grep -c 'Pinned by' "$notes")
[ "$entries" -eq "$pins" ] || { echo "$notes: $entries entries but $pins say what pins them"; exit 1; }
missing=0
for name in $(grep -oE '`[A-Za-z0-9_]+\.[A-Za-z0-9_]+(/[A-Za-z0-9_]+)?`' "$notes" | tr -d '`' |
              grep -vE '\.(cpp|h|md|sh)$'); do
  base=${name%%/*}
  if ! grep -qx "$base" <<<"$known"; then
    echo "$notes names $name, which is no test"
    missing=1
  fi
done
exit $missing
