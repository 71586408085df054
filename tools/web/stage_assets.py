#!/usr/bin/env python3
"""Makes the assets folder the web build packs: only what the game reads, small.

    stage_assets.py ASSETS OUT

- JSON without the blanks between tokens (strings and numbers are kept character for
  character, so the game reads the same values), except the fifty levels' files, which stay
  byte for byte: a leaderboard run carries the hash of its level's exact file, and the service
  refused every run flown on a compacted copy (compressed, the blanks cost 60 kB as gzip, 14 kB
  as brotli);
- sounds as Ogg Vorbis (oggenc, Debian's vorbis-tools) instead of WAV; the game looks for
  either extension;
- Config/services.json without its "ads" section: the ad account's ids and key are the
  deployment's, read from ads.json beside index.html (docs/web.md), never part of the download;
- SVG pictures and meshes as they are; anything else is left out and named.

OUT is brought to exactly that content: files no longer produced are removed, and a file whose
content is unchanged keeps its time stamp (the link step then has nothing new to pack).
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# A JSON string, or a run of blanks between tokens.
TOKEN = re.compile(r'("(?:\\.|[^"\\])*")|[ \t\r\n]+')
COPIED = {".svg", ".obj"}
# The files whose exact bytes the leaderboard hashes (LevelContent).
HASHED_LEVEL = re.compile(re.escape(os.path.join("Prefabs", "Level", "Level")) + r"[0-9]+\.json")
SOUND = ".wav"
# oggenc's quality scale: 4 keeps the music's highs; the short effects gain nothing from more.
OGG_QUALITY = "4"


def compact_json(text):
    return TOKEN.sub(lambda m: m.group(1) or "", text)


def web_services(text, origin):
    config = json.loads(text)
    if not isinstance(config, dict):
        raise ValueError(f"{origin} is not a JSON object")
    config.pop("ads", None)
    return json.dumps(config, ensure_ascii=False, separators=(",", ":"))


def encode_ogg(wav):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "sound.ogg")
        # The serial number is fixed so that the same WAV always gives the same bytes.
        subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "--serial", "1", "-o", out, wav], check=True)
        with open(out, "rb") as f:
            return f.read()


def staged(assets):
    """Yields (relative path in OUT, bytes) for every file the web build packs."""
    for root, dirs, files in os.walk(assets):
        dirs.sort()
        for name in sorted(files):
            src = os.path.join(root, name)
            rel = os.path.relpath(src, assets)
            ext = os.path.splitext(name)[1].lower()
            if ext == ".json":
                with open(src, encoding="utf-8") as f:
                    text = f.read()
                if rel == os.path.join("Config", "services.json"):
                    yield rel, web_services(text, src).encode("utf-8")
                elif HASHED_LEVEL.fullmatch(rel):
                    with open(src, "rb") as f:
                        yield rel, f.read()
                else:
                    yield rel, compact_json(text).encode("utf-8")
            elif ext == SOUND:
                yield os.path.splitext(rel)[0] + ".ogg", encode_ogg(src)
            elif ext in COPIED:
                with open(src, "rb") as f:
                    yield rel, f.read()
            else:
                print(f"stage_assets: {rel} is not read by the game; left out", file=sys.stderr)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    assets, out = sys.argv[1], sys.argv[2]
    wanted = set()
    for rel, data in staged(assets):
        wanted.add(rel)
        dest = os.path.join(out, rel)
        try:
            with open(dest, "rb") as f:
                if f.read() == data:
                    continue
        except OSError:
            pass
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        with open(dest + ".tmp", "wb") as f:
            f.write(data)
        os.replace(dest + ".tmp", dest)
    for root, dirs, files in os.walk(out, topdown=False):
        for name in files:
            path = os.path.join(root, name)
            if os.path.relpath(path, out) not in wanted:
                os.remove(path)
        if root != out and not os.listdir(root):
            shutil.rmtree(root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
