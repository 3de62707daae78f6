#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# package_test.sh BUILD: the Debian package as a player gets it. Packs the built tree with
# CPack, checks it with Debian's own tools (lintian, desktop-file-validate, appstreamcli,
# man), unpacks it into a scratch root and plays the installed `morvant` under Xvfb to
# the operating screen and out through QUIT, twice (a first run and a later one), with
# HOME and XDG_DATA_HOME in a scratch directory: the player's files must land in the
# scratch game directory only, and the unpacked tree must stay as it was.
set -euo pipefail
build=$(realpath "$1")
source=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

rm -rf "$build/package-out"
(cd "$build" && cpack -G DEB > "$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fail cpack; }
deb=$(ls "$build"/package-out/morvant_*.deb)
lintian "$deb" 2>&1 | { grep -v "running with root privileges" || true; } | tee "$scratch/lintian.log"
! grep -q '^E:' "$scratch/lintian.log" || fail "lintian found errors"

root=$scratch/root
dpkg -x "$deb" "$root"

# Every shared library a packaged program loads must come from a package it depends on.
depends=$(dpkg-deb -f "$deb" Depends)
needed=$(find "$root" -type f -exec sh -c 'file -b "$1" | grep -q "^ELF"' _ {} \; \
           -exec objdump -p {} \; | awk '$1 == "NEEDED" { print $2 }' | sort -u)
[[ $needed == *libSDL2* ]] || fail "no packaged program loads SDL2: $needed"
for soname in $needed; do
  # awk reads to the end: leaving early would kill ldconfig with SIGPIPE under pipefail.
  path=$(ldconfig -p | awk -v so="$soname" '$1 == so && !found { found = $NF } END { print found }')
  [[ -n $path ]] || fail "$soname is not on this system"
  owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null || dpkg -S "$path") || fail "no package holds $path"
  owner=${owner%%:*}
  [[ ", $depends," =~ ", $owner"[\ ,] ]] || fail "Depends lacks $owner (for $soname): $depends"
done
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop entry"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml > "$scratch/as.log" ||
  { cat "$scratch/as.log"; fail "catalogue entry"; }
man_warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/morvant.6.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "manual page: $man_warnings"
for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/morvant.png
  [ "$(file -b "$icon" | grep -o '[0-9]* x [0-9]*')" = "$size x $size" ] || fail "icon $size"
done

# The scalable icon is the same picture: a browser draws it as the 256-pixel PNG.
icons=$root/usr/share/icons/hicolor
if command -v chromium > /dev/null; then
  cp "$icons/scalable/apps/morvant.svg" "$scratch/icon.svg"
  printf '<body style="margin:0"><img src="icon.svg" width="256" height="256">' > "$scratch/icon.html"
  timeout 60 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars \
    --window-size=256,256 --screenshot="$scratch/svg.png" "file://$scratch/icon.html" \
    > /dev/null 2>&1 || fail "the browser did not draw the SVG icon"
  differ=$(compare -metric AE "$scratch/svg.png" "$icons/256x256/apps/morvant.png" null: 2>&1) ||
    fail "the SVG icon differs from the PNG in $differ pixels"
else
  echo "SVG icon not compared: no chromium"
fi

# The installed game, played; the tree it was unpacked to must not change.
listing() { (cd "$root" && find . -printf '%p %s %T@\n' | sort); }
tree_before=$(listing)
player=$scratch/player
mkdir -p "$player/home" "$player/cwd"
run_installed() {  # what for (first / later)
  (cd "$player/cwd" &&
   env -i PATH=/usr/bin:/bin HOME="$player/home" XDG_DATA_HOME="$player/data" \
       XDG_RUNTIME_DIR="$player/run" SDL_AUDIODRIVER=dummy \
       xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" \
       "$build/tests/package/morvant-play-through" "$scratch/out.txt" "$root/usr/games/morvant") \
    > "$scratch/play.log" 2>&1 || { cat "$scratch/play.log"; fail "$1 run"; }
  grep -q 'We hope you enjoyed the Halvorn!' "$scratch/out.txt" ||
    fail "$1 run: no goodbye: $(cat "$scratch/out.txt")"
  echo "installed game, $1 run: $(tail -n 1 "$scratch/play.log")"
}
mkdir -m 700 "$player/run"
run_installed first
run_installed later
[ "$(listing)" = "$tree_before" ] || fail "playing changed the installed tree"
game=$player/data/morvant
[ -f "$game/MORVANT.INI" ] || fail "no settings in $game"
# The game directory holds the player's own files only, the game itself stays installed.
own=$(cd "$game" && ls -A | grep -vx -e MORVANT.INI -e MORVANT.DSK -e '.*\.SAV' || true)
[ -z "$own" ] || fail "the game directory holds the game's files: $own"
echo "game directory after two runs: $(du -sb "$game" | cut -f1) bytes ($(ls -A "$game" | tr '\n' ' '))"
elsewhere=$(cd "$player" && find . -mindepth 1 ! -path './data' ! -path './data/morvant' \
  ! -path './data/morvant/*' ! -path './home' ! -path './cwd' ! -path './run' ! -path './run/*')
[ -z "$elsewhere" ] || fail "files outside the game directory: $elsewhere"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes," \
  "installed size $(dpkg-deb -f "$deb" Installed-Size) KiB; Depends: $depends"
