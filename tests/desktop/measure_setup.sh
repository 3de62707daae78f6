# SPDX-License-Identifier: GPL-3.0-or-later
# What the measuring scripts share, sourced with $build set: a scratch game directory
# ($dir) holding the built game and fixed settings, the processor time of a process, and
# a window found by its title.
dir=$(mktemp -d)
cp "$build"/dist/* "$dir/"
printf 'IPATH=.\r\nSDEVICE=3\r\nSDRVPATH=CTVOICE.DRV\r\nSBPARMS=A220 I5 D1\r\nSPEED=30\r\nPDEVICE=MOUSE\r\nMAXCARS=4\r\nMSGACK=KEY\r\nSCRNSCRL=2\r\nCLOCK=ON\r\nCREW=ABC\r\n' >"$dir/MORVANT.INI"

# Processor time of every thread of a process, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ t += $1 } END { printf "%.0f\n", t }'; }
# The window of that title, once it is there (about 10 s at most).
window_of() { for _ in $(seq 100); do xdotool search --name "^$1\$" 2>/dev/null && return; sleep 0.1; done; }
