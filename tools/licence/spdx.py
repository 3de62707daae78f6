#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every source file of the project names its licence in its first lines.

    spdx.py ROOT          lists the tracked source files without the line (status 1)
    spdx.py ROOT --fix    adds the line to them, after a shebang or a doctype

Only the files git tracks are looked at, so build trees and scratch files never count.
"""
import subprocess
import sys
from pathlib import Path

LICENCE = "SPDX-License-Identifier: GPL-3.0-or-later"

# How each kind of source file writes a comment line.
COMMENT_BY_SUFFIX = {
    ".cpp": "//", ".h": "//", ".js": "//", ".mjs": "//",
    ".py": "#", ".sh": "#", ".cmake": "#",
}
COMMENT_BY_NAME = {"CMakeLists.txt": "#", "play": "#", "test": "#", "run": "#",
                   "morvant.in": "#", "sprite_texts.cpp.in": "//"}


def comment_of(path: Path):
    return COMMENT_BY_NAME.get(path.name) or COMMENT_BY_SUFFIX.get(path.suffix)


def tracked_sources(root: Path):
    names = subprocess.run(["git", "-C", str(root), "ls-files", "-z"], check=True,
                           capture_output=True).stdout.decode().split("\0")
    for name in filter(None, names):
        path = root / name
        if comment_of(path) and path.is_file():
            yield path


def has_licence(text: str) -> bool:
    return any(LICENCE in line for line in text.splitlines()[:3])


def with_licence(text: str, comment: str) -> str:
    lines = text.splitlines(keepends=True)
    keep = 1 if lines and lines[0].startswith(("#!", "<!doctype")) else 0
    return "".join(lines[:keep] + [f"{comment} {LICENCE}\n"] + lines[keep:])


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root, fix = Path(argv[1]), "--fix" in argv[2:]
    missing = []
    for path in tracked_sources(root):
        text = path.read_text(encoding="utf-8")
        if has_licence(text):
            continue
        missing.append(path.relative_to(root))
        if fix:
            path.write_text(with_licence(text, comment_of(path)), encoding="utf-8")
    if missing and not fix:
        print(f"{len(missing)} source files do not name their licence ({LICENCE}):",
              file=sys.stderr)
        for name in missing[:20]:
            print(f"  {name}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
