#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build and its tests, under Wine: cross-compiled with mingw-w64 into OUT
# (default build-win) with the data files of the native build NATIVE (default build),
# its tests run by ctest in a Wine prefix made fresh in a scratch folder (one prefix for
# the whole run), the zip packed, then the zip's MORVANT.EXE played in a window on Xvfb.
# Says how long each part took.
set -euo pipefail
native=$(realpath "${1:-build}") out=${2:-build-win}
cd "$(dirname "$0")/../.."
. scripts/deps.sh
morvant_install_deps g++-mingw-w64-x86-64-posix wine wine64 python3 xvfb xdotool imagemagick
jobs=$(nproc 2>/dev/null || echo 2)
[ -f "$native/dist/MORVANT.TBL" ] || { echo "no native build in $native" >&2; exit 1; }

# The scratch folder is the build's own, made anew for each run (the tests' default place).
scratch=$(realpath -m "$out/wine-scratch")
rm -rf "$scratch" && mkdir -p "$scratch"
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES='mscoree,mshtml='
cleanup() {
  wineserver -k 2>/dev/null || true  # this prefix's server only
  rm -rf "$scratch"
}
trap cleanup EXIT
began=$SECONDS

echo "== Windows build (mingw-w64)"
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVANT_DATA_DIR="$native/dist" -DMORVANT_ICON_DIR="$native/package/icons" \
  -DMORVANT_WINEPREFIX="$WINEPREFIX" >/dev/null
cmake --build "$out" -j "$jobs"
built=$SECONDS

echo "== Wine prefix"
wineboot -i >/dev/null 2>&1
prefixed=$SECONDS

echo "== Windows tests under Wine"
(cd "$out" && ctest --output-on-failure -j "$jobs" --timeout 600)
tested=$SECONDS

echo "== Windows zip"
(cd "$out" && cpack -G ZIP >/dev/null)
zip=$(ls "$out"/package-out/morvant-*-win64.zip)
echo "$zip: $(stat -c %s "$zip") bytes"
packed=$SECONDS

echo "== Windows zip played in a window under Wine"
tests/windows/window_test.sh "$zip" "$native"
played=$SECONDS

echo "== Windows build: $((built - began)) s; Wine prefix: $((prefixed - built)) s;" \
  "Wine tests: $((tested - prefixed)) s; zip: $((packed - tested)) s; window: $((played - packed)) s"
