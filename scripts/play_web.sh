#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ./play --web: builds the browser build into build-web/site (index.html, morvant.js,
# morvant.wasm, morvant.data) and serves it gzip-compressed on http://127.0.0.1:8080/ (or
# the next free port; --port N for that one only). With --build-only it stops after the
# build (./test uses that).
set -euo pipefail
build_only='' wanted_port=''
while [ $# -gt 0 ]; do
  case $1 in
    --build-only) build_only=1 ;;
    --port)
      [[ ${2:-} =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 65535 ] ||
        { echo "./play --web: --port needs a port number (1 to 65535)" >&2; exit 2; }
      wanted_port=$2; shift ;;
    --port=*) set -- --port "${1#--port=}" "${@:2}"; continue ;;
    *) echo "./play --web: unknown option '$1' (--build-only, --port N)" >&2; exit 2 ;;
  esac
  shift
done
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"
. scripts/deps.sh
morvant_install_deps emscripten nodejs node-acorn python3
jobs=$(nproc 2>/dev/null || echo 2)
site="$repo/build-web/site"

# The data files are made by the native tools.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target morvant_layout_data morvant_dat morvant_title \
  morvant_sounds >/dev/null

# emcc takes its system libraries from its cache. Debian ships that ready-made and frozen;
# should it lack what this build needs, a cache of our own in build-web is made (once,
# from the sources Debian ships: no download).
mkdir -p build-web
probe="$repo/build-web/probe"
mkdir -p "$probe"
echo 'int main() { return 0; }' >"$probe/probe.cpp"
if ! NODE_PATH=/usr/share/nodejs em++ -fexceptions -sASYNCIFY -lidbfs.js "$probe/probe.cpp" \
       -o "$probe/probe.js" >/dev/null 2>&1; then
  export EM_CACHE="$repo/build-web/em-cache" EM_FROZEN_CACHE=
  echo "Building emscripten's system libraries into $EM_CACHE (once; a few minutes)"
fi

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
  -DMORVANT_DATA_DIR="$repo/build/dist" >/dev/null
cmake --build build-web -j "$jobs" >/dev/null

if [ -n "$build_only" ]; then
  echo "The page is in $site"
  exit 0
fi

port=$(WANTED="$wanted_port" python3 - <<'EOF'
import os, socket
wanted = os.environ["WANTED"]
for port in ([int(wanted)] if wanted else [8080] + list(range(8081, 8181)) + [0]):
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
    except OSError:
        continue
    print(s.getsockname()[1])
    s.close()
    break
EOF
)
[ -n "$port" ] || { echo "./play --web: port $wanted_port is taken" >&2; exit 1; }
cat <<EOF
The game in a browser: http://127.0.0.1:$port/
The page's folder, to copy as it stands to any static web host: $site
(index.html, morvant.js, morvant.wasm, morvant.data). Ctrl+C stops the server.
EOF
exec python3 "$repo/scripts/serve_web.py" "$site" "$port"
