#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes platform/font8x16.cpp: the 256 code page 437 glyphs taken from GNU Unifont.

Usage: cp437_font.py /usr/share/unifont/unifont.hex > platform/font8x16.cpp
Run once by hand; the output is committed, so the build never needs Unifont.
"""
import sys

# Codes 1-31 and 127 are the PC's graphic characters, not controls; Python's codec only
# knows them as controls, so they are listed here.
LOW = "\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def code_points():
    high = bytes(range(128, 256)).decode("cp437")
    return [ord(c) for c in LOW] + list(range(32, 127)) + [0x2302] + [ord(c) for c in high]


def main(hex_path):
    glyphs = {}
    with open(hex_path) as f:
        for line in f:
            cp, bits = line.strip().split(":")
            glyphs[int(cp, 16)] = bits
    out = ["// The 8 x 16 glyphs of code page 437, converted once from GNU Unifont",
           "// (unifont.hex of the Debian package unifont) by tools/font/cp437_font.py.",
           "// GNU Unifont is dual-licensed under the GNU GPL version 2 or later with the",
           "// GNU font embedding exception, and the SIL Open Font License 1.1.",
           "// Codes 0 and 255 (a blank and the no-break space) are empty cells.",
           '#include "platform/graphics.h"', "", "namespace platform {", "namespace {", "",
           "constexpr uint8_t kGlyphs[256][16] = {"]
    for code, cp in enumerate(code_points()):
        bits = glyphs.get(cp, "0" * 32) if cp != 0 else "0" * 32
        if len(bits) != 32:
            sys.exit(f"U+{cp:04X} is not 8 pixels wide in Unifont")
        rows = ", ".join("0x" + bits[i:i + 2].upper() for i in range(0, 32, 2))
        if code % 16 == 0:
            out.append(f"  // 0x{code:02X}")
        out.append(f"  {{{rows}}},")
    out += ["};", "", "}  // namespace", "",
            "const uint8_t* Glyph8x16(uint8_t code) { return kGlyphs[code]; }", "",
            "}  // namespace platform"]
    print("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1])
