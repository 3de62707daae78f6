#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need, when any is missing.
# Sourced by ./play and ./test so that a fresh machine needs nothing by hand.
morvant_install_deps() {
  local want=(cmake g++ make pkg-config libsdl2-dev libx11-dev libgtest-dev libgmock-dev libpng-dev
              nlohmann-json3-dev "$@")
  local missing=()
  local p
  for p in "${want[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing the Debian packages that are missing: ${missing[*]}"
  echo "(${sudo[*]:+sudo }apt-get; this takes a minute or two, once)..."
  "${sudo[@]}" apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null || return 1
}
