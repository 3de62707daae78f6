#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every figure in one run: the benchmarks' medians, then the desktop backend and the real
# game on the desktop.
#   measure_all.sh [BUILD_DIR]   (default build-release; configure it with
#                                 -DCMAKE_BUILD_TYPE=Release and build it first)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-release}
"$build/tests/bench/morvant_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_min_time=0.5 |
  awk '/_median/ { print } /Benchmark|^---/ { print }'
"$here/../desktop/measure_desktop.sh" "$build"
"$here/../desktop/measure_game.sh" "$build" 10
