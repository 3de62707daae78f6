#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes every target for MINUTES each, JOBS at once (default: all of them), and prints
# one line per target: executions, executions a second of its own processor time (what
# one core would give it alone; of the time that passed, when the machine is shared,
# in the column after), coverage and crashes.
#
#   tests/fuzz/run_long.sh MINUTES [JOBS]
#
# Each target has one core. A crash does not end its time: the input is kept and the
# target starts again on the corpus it has grown, so every crash of the run is counted.
# FUZZ_BUILD names the build (build-fuzz), FUZZ_CORPUS the folder the corpora grow in
# (FUZZ_BUILD/fuzz-corpus, kept from run to run), FUZZ_TARGETS a subset ("help saved");
# crashes go to FUZZ_BUILD/fuzz-artifacts/long-NAME-*, the logs to FUZZ_BUILD/fuzz-logs.
set -euo pipefail

usage() {
  echo "usage: $0 MINUTES [JOBS]" >&2
  exit 2
}
[[ $# -ge 1 && $# -le 2 ]] || usage
[[ $1 =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
[[ ${2:-1} =~ ^[1-9][0-9]*$ ]] || usage

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${FUZZ_BUILD:-$root/build-fuzz}" 2>/dev/null && pwd) || {
  echo "$0: no fuzz build at ${FUZZ_BUILD:-$root/build-fuzz}; build it first (README.md)" >&2
  exit 1
}
corpus_root=${FUZZ_CORPUS:-$build/fuzz-corpus}
logs=$build/fuzz-logs
artifacts=$build/fuzz-artifacts
seconds=$(awk -v m="$1" 'BEGIN { s = int(m * 60 + 0.5); print (s < 1 ? 1 : s) }')

targets=()
for bin in "$build"/tests/fuzz/fuzz_*; do
  [[ -x $bin && -f $bin ]] && targets+=("${bin##*/fuzz_}")
done
if [[ -n ${FUZZ_TARGETS:-} ]]; then
  read -r -a targets <<<"$FUZZ_TARGETS"
fi
[[ ${#targets[@]} -gt 0 ]] || { echo "$0: no fuzz targets in $build/tests/fuzz" >&2; exit 1; }
jobs=${2:-${#targets[@]}}
mkdir -p "$logs" "$artifacts"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# One target for its whole time, started again after each crash; its figures go to
# LOG.sum as "executions coverage features crashes seconds processor-seconds".
fuzz_one() {
  local name=$1 bin=$build/tests/fuzz/fuzz_$1 corpus=$corpus_root/$1 log=$logs/$1.log
  local dict=() runs=0 crashes=0 cov=0 ft=0 left=$seconds start status cpu
  [[ -f $build/fuzz-dicts/$name.dict ]] && dict=(-dict="$build/fuzz-dicts/$name.dict")
  mkdir -p "$corpus"
  : >"$log"
  : >"$log.cpu"
  start=$SECONDS
  while ((left > 0)); do
    status=0
    {
      TIMEFORMAT='%U %S'
      time "$bin" -max_total_time="$left" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts/long-$name-" "${dict[@]}" \
        "$corpus" "$build/fuzz-seeds/$name" >>"$log" 2>&1 || status=$?
    } 2>>"$log.cpu"
    runs=$(awk '/stat::number_of_executed_units/ { n += $2 } END { print n + 0 }' "$log")
    read -r cov ft < <(awk '/ (cov|ft): / {
        for (i = 1; i < NF; i++) { if ($i == "cov:") c = $(i + 1); if ($i == "ft:") f = $(i + 1) }
      } END { print c + 0, f + 0 }' "$log")
    ((status == 0)) && break
    crashes=$((crashes + 1))
    ((crashes < 100)) || break  # a target that crashes at once would only spin
    left=$((seconds - (SECONDS - start)))
  done
  cpu=$(awk 'NF == 2 && $1 ~ /^[0-9.]+$/ { t += $1 + $2 } END { printf "%d", t + 0.5 }' "$log.cpu")
  echo "$runs $cov $ft $crashes $((SECONDS - start)) $cpu" >"$log.sum"
}

echo "fuzzing ${#targets[@]} targets for $seconds s each, $jobs at once (logs in $logs)"
running=0
for name in "${targets[@]}"; do
  [[ -x $build/tests/fuzz/fuzz_$name ]] || { echo "$0: no target $name" >&2; exit 1; }
  rm -f "$logs/$name.log.sum"
  fuzz_one "$name" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

printf '%-18s %12s %8s %8s %6s %7s %7s\n' target executions exec/s wall/s cov ft crashes
failed=0
for name in "${targets[@]}"; do
  if [[ ! -f $logs/$name.log.sum ]]; then
    printf '%-18s %s\n' "$name" "no figures: see $logs/$name.log"
    failed=1
    continue
  fi
  read -r runs cov ft crashes took cpu <"$logs/$name.log.sum"
  printf '%-18s %12d %8d %8d %6d %7d %7d\n' "$name" "$runs" $((runs / (cpu > 0 ? cpu : 1))) \
    $((runs / (took > 0 ? took : 1))) "$cov" "$ft" "$crashes"
  ((crashes == 0)) || failed=1
done
if ((failed)); then
  echo "crash inputs: $artifacts/long-*" >&2
fi
exit "$failed"
