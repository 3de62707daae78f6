#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails, naming them, when any ctest entry of a build has no time limit of its own.

Usage: every_test_has_a_time_limit.py CTEST BUILD_DIR
"""
import json
import subprocess
import sys


def main():
    ctest, build = sys.argv[1], sys.argv[2]
    listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, check=True,
                             capture_output=True, text=True, timeout=50).stdout
    unlimited = []
    for test in json.loads(listing)["tests"]:
        limits = [p["value"] for p in test.get("properties", []) if p["name"] == "TIMEOUT"]
        if not limits or float(limits[0]) <= 0:
            unlimited.append(test["name"])
    for name in unlimited:
        print(f"no time limit: {name}")
    return 1 if unlimited else 0


if __name__ == "__main__":
    sys.exit(main())
