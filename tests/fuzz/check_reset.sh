#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that a fuzz target leaves nothing behind from one input to the next: runs its
# seeds and up to LIMIT inputs of its corpus in one process, then each of them alone, and
# compares what each left (the digests of outcome.h). A difference means an input found
# in a long run might not do the same when run again by itself.
#
#   tests/fuzz/check_reset.sh BUILD NAME [LIMIT]
set -euo pipefail
[[ $# -ge 2 && $# -le 3 ]] || { echo "usage: $0 BUILD NAME [LIMIT]" >&2; exit 2; }
build=$(cd "$1" && pwd)
name=$2
limit=${3:-20}
bin=$build/tests/fuzz/fuzz_$name
[[ -x $bin ]] || { echo "$0: no target $bin" >&2; exit 2; }

inputs=()
for dir in "$build/fuzz-seeds/$name" "$build/fuzz-corpus/$name"; do
  [[ -d $dir ]] || continue
  mapfile -t found < <(find "$dir" -maxdepth 1 -type f | sort | head -n "$limit")
  inputs+=("${found[@]}")
done
[[ ${#inputs[@]} -ge 2 ]] || { echo "$0: $name has fewer than two inputs to compare" >&2; exit 2; }

export MORVANT_FUZZ_DIGEST=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
digests() { "$bin" -detect_leaks=0 "$@" 2>&1 | awk '/^morvant-fuzz digest / { print $3 }'; }

mapfile -t together < <(digests "${inputs[@]}")
if [[ ${#together[@]} -ne ${#inputs[@]} ]]; then
  echo "$name: ${#together[@]} digests for ${#inputs[@]} inputs run together" >&2
  exit 1
fi
failed=0
for i in "${!inputs[@]}"; do
  alone=$(digests "${inputs[$i]}")
  if [[ $alone != "${together[$i]}" ]]; then
    echo "$name: ${inputs[$i]} gives ${alone:-nothing} alone, ${together[$i]} after others" >&2
    failed=1
  fi
done
((failed)) || echo "$name: ${#inputs[@]} inputs give the same outcome alone and after others"
exit "$failed"
