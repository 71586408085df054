#!/usr/bin/env python3
"""Turns the linker's output (index.html, index.js, index.wasm, index.data) into the folder a web
server serves: the game's files under names carrying their version, the page that loads them
with a progress bar, the service worker keeping them offline, the app manifest and icons, and a
brotli and a gzip copy beside every file that compresses (the server picks one by the browser's
Accept-Encoding).

    package.py LINKED WEB-SOURCES OUT [--label TEXT] [--quick]

WEB-SOURCES is src/platform/web (sw.js, manifest.webmanifest). OUT ends up holding exactly
these files; anything else in it is removed (an older version's files). Files whose content
has not changed keep their time stamps. --label mixes TEXT into the version (a new version
without a new build); --quick compresses with brotli's fast setting (tests).
"""

import argparse
import gzip
import hashlib
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import app_icon  # noqa: E402

GAME = ("js", "wasm", "data")
# Pictures are compressed already; the rest is text or code.
STORED = {".png"}
ICON_SIZES = (192, 512)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def put(out, name, data, wanted):
    wanted.add(name)
    dest = os.path.join(out, name)
    try:
        if read(dest) == data:
            return
    except OSError:
        pass
    with open(dest + ".tmp", "wb") as f:
        f.write(data)
    os.replace(dest + ".tmp", dest)


def brotli(data, quality):
    return subprocess.run(["brotli", "-c", "-q", quality], input=data, capture_output=True, check=True).stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("linked")
    parser.add_argument("sources")
    parser.add_argument("out")
    parser.add_argument("--label", default="")
    parser.add_argument("--quick", action="store_true")
    args = parser.parse_args()
    linked, sources, out = args.linked, args.sources, args.out
    quality = "5" if args.quick else "11"
    os.makedirs(out, exist_ok=True)
    game = {kind: read(os.path.join(linked, "index." + kind)) for kind in GAME}
    page = read(os.path.join(linked, "index.html")).decode("utf-8")
    worker = read(os.path.join(sources, "sw.js")).decode("utf-8")
    manifest = read(os.path.join(sources, "manifest.webmanifest"))

    digest = hashlib.sha256()
    for part in (game["js"], game["wasm"], game["data"], page.encode(), worker.encode(), manifest,
                 read(app_icon.__file__), args.label.encode()):
        digest.update(hashlib.sha256(part).digest())
    version = digest.hexdigest()[:12]
    names = {kind: f"orvantis.{version}.{kind}" for kind in GAME}

    files = {}
    for kind in GAME:
        files[names[kind]] = game[kind]
    # emscripten's own script tag goes: the page loads the script once the data is in.
    tag = '<script async type="text/javascript" src="index.js"></script>'
    if tag not in page or "__ORVANTIS_BUILD__" not in page:
        print("package: the linked page is not the game's shell", file=sys.stderr)
        return 1
    build = {"version": version, "files": {kind: [names[kind], len(game[kind])] for kind in GAME}}
    files["index.html"] = page.replace(tag, "").replace("__ORVANTIS_BUILD__", json.dumps(build)).encode()
    files["manifest.webmanifest"] = manifest
    for size in ICON_SIZES:
        files[f"icon-{size}.png"] = app_icon.png(size, app_icon.render(size))
    # The worker's own script is fetched by the browser, never through the worker.
    cached = ["./"] + sorted(files)
    cached.remove("index.html")
    files["sw.js"] = (worker.replace("'__ORVANTIS_VERSION__'", json.dumps(version))
                            .replace("__ORVANTIS_FILES__", json.dumps(cached))).encode()

    wanted = set()
    for name, data in files.items():
        put(out, name, data, wanted)
        if os.path.splitext(name)[1] in STORED:
            continue
        for suffix, pack in ((".br", lambda d: brotli(d, quality)), (".gz", lambda d: gzip.compress(d, 9, mtime=0))):
            # Repacking 5 MB with brotli's best setting takes seconds: only when the file changed.
            packed_path = os.path.join(out, name + suffix)
            if name + suffix in wanted:
                continue
            fresh = os.path.exists(packed_path) and os.path.getmtime(packed_path) >= os.path.getmtime(os.path.join(out, name))
            if fresh:
                wanted.add(name + suffix)
                continue
            packed = pack(data)
            if len(packed) < len(data):
                put(out, name + suffix, packed, wanted)
    for name in os.listdir(out):
        if name not in wanted:
            os.remove(os.path.join(out, name))
    total = sum(len(d) for d in files.values())
    wire = sum(os.path.getsize(os.path.join(out, n + ".br")) if n + ".br" in wanted else len(d)
               for n, d in files.items())
    print(f"web package {version}: {len(files)} files, {total // 1024} KiB, {wire // 1024} KiB with brotli",
          file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
