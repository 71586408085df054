#!/usr/bin/env python3
"""How many compiled units a header reaches: touching it rebuilds that many.

Reads the compilers' dependency records (.d files) of a build folder, as the boundary check does.
Usage: python3 tools/house/header_fanout.py BUILD_DIR HEADER_SUFFIX...
  e.g. python3 tools/house/header_fanout.py build/release engine/Engine.h engine/RunningEngine.h
Prints "HEADER: N of M units" per header.
"""
import os
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from check_boundary import read_depfile  # noqa: E402


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build = pathlib.Path(argv[1]).resolve()
    headers = argv[2:]
    counts = dict.fromkeys(headers, 0)
    units = 0
    for depfile in build.rglob("*.o.d"):
        text = depfile.as_posix()
        cwd = pathlib.Path(text.split("/CMakeFiles/")[0]) if "/CMakeFiles/" in text else build
        paths = [os.path.normpath(cwd / name) for name in read_depfile(depfile)]
        units += 1
        for header in headers:
            counts[header] += any(p.endswith("/" + header) for p in paths)
    if not units:
        print(f"no dependency records under {build}", file=sys.stderr)
        return 1
    for header in headers:
        print(f"{header}: {counts[header]} of {units} units")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
