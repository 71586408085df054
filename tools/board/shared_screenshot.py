#!/usr/bin/env python3
"""The "Shared levels" picture in docs/screenshots: a PostgreSQL and a service of their own, a few
levels made by the editor's commands and flown to their doors by the game (the service's `record
made`), published by their creators and verified, then flown again by other players so that
their plays and best times are the service's own; then the game headless opens the list from
"My levels".
Usage: shared_screenshot.py [OUTDIR]   (default docs/screenshots)"""
import json, os, shutil, subprocess, sys, tempfile, time, urllib.error, urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.join(ROOT, "build/release")
SERVER = os.path.join(BUILD, "server/orvantis_server")
OUT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "docs/screenshots"))
FIXTURE = os.path.join(ROOT, "tests/server/fixtures/made-level.drive")
# name, world, creator, how many other players fly it
sys.path.insert(0, os.path.join(ROOT, "tools/board"))
import screenshots as BOARD  # noqa: E402  (found through the path just given)
LEVELS = [("Spike Walk", 2, "Ada", 4), ("Night Garden", 3, "Bea", 1), ("First Steps", 1, "Cyd", 6),
          ("Ember Road", 4, "Dee", 0)]
LIST = """frames 128
click ConsentDialog/Panel/Buttons/em-ov-consent-button-ok
click "UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel/GuestBtn"
frames 60
click UICanvas/UIMain/CreateBtn
frames 10
click UICanvas/UIMadeLevels/Shared
net wait 5
frames 10
screenshot OUT/shared-levels.png
click UICanvas/UISharedLevels/Row0/Play
net wait 5
"""
# After the flight: the level's board beside the level complete panel, the run verified.
DONE = """net wait 5
net idle 3
net wait 5
screenshot OUT/shared-level-complete.png
"""


def post(port, path, body, secret):
    req = urllib.request.Request(f"http://127.0.0.1:{port}{path}", data=json.dumps(body).encode(),
                                 headers={"Content-Type": "application/json", "X-Orvantis-Player": secret})
    try:
        with urllib.request.urlopen(req) as r:
            return json.loads(r.read())
    except urllib.error.HTTPError as e:
        sys.exit(f"{path}: {e.code} {e.read().decode()}")


def get(port, path, secret):
    req = urllib.request.Request(f"http://127.0.0.1:{port}{path}", headers={"X-Orvantis-Player": secret})
    with urllib.request.urlopen(req) as r:
        return json.loads(r.read())


def flight(tmp, name, world):
    text = open(FIXTURE).read().replace("editor new 2", f"editor new {world}").replace("editor name Spike Walk",
                                                                                      f"editor name {name}")
    script = os.path.join(tmp, "made.drive")
    open(script, "w").write(text)
    out = subprocess.run([SERVER, "record", "made", script, "--scratch", os.path.join(tmp, "record")], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def main():
    tmp = tempfile.mkdtemp(prefix="orvantis-shared-")
    os.chmod(tmp, 0o755)
    pg = os.path.join(ROOT, "tools/board/pg.sh")
    conninfo = subprocess.run([pg, "start", os.path.join(tmp, "pg")], check=True, capture_output=True,
                              text=True).stdout.strip()
    service = subprocess.Popen([SERVER, "serve", "--db", conninfo, "--port", "0", "--workers", "2", "--scratch",
                                os.path.join(tmp, "scratch"), "--player-rate", "1000", "--publish-rate", "1000"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        port = int(service.stdout.readline().strip().rsplit(":", 1)[1])
        players = 0
        for n, (name, world, creator, others) in enumerate(LEVELS):
            f = flight(tmp, name, world)
            secret = f"{n + 1:032x}"
            post(port, "/v1/made", dict(f, id=f"publish-{n:04d}", name=creator), secret)
            while (state := get(port, f"/v1/made/requests/publish-{n:04d}/state", secret))["state"] == "pending":
                time.sleep(0.1)
            assert state["state"] == "accepted", state
            # The level's hash as the game sends it: FNV-1a 64 of its code (LevelContent).
            h = 1469598103934665603  # the game's own starting value
            for b in f["code"].encode():
                h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
            for k in range(others):
                players += 1
                run = {"id": f"run-{n:02d}-{k:04d}", "name": f"Pilot {players}", "level": 1000000 + state["level"],
                       "ticks": f["ticks"], "shield": False, "version": f["version"], "levelHash": f"{h:016x}",
                       "trace": f["trace"]}
                post(port, "/v1/runs", run, f"{1000 + players:032x}")
        while subprocess.run(["psql", conninfo, "-Atqc", "SELECT (SELECT count(*) FROM verify_jobs) + "
                              "(SELECT count(*) FROM publication_jobs)"], capture_output=True,
                             text=True).stdout.strip() != "0":
            time.sleep(0.1)
        os.makedirs(OUT, exist_ok=True)
        script = os.path.join(tmp, "list.drive")
        lines = open(FIXTURE).read().splitlines()
        fly = "\n".join(lines[lines.index("editor fly") + 1:]) + "\n"
        # The list's player takes part, so that the run goes to the level's board.
        setup = "\n".join(l for l in BOARD.SETTINGS.splitlines() if not l.startswith("screenshot")) + "\n"
        open(script, "w").write((LIST + fly + DONE).replace("OUT/", OUT + "/").replace("frames 60\n", "frames 60\n" + setup, 1))
        subprocess.run([os.path.join(BUILD, "orvantis"), "--headless", "--region", "USA", "--data-dir",
                        os.path.join(tmp, "game"), "--leaderboard", f"http://127.0.0.1:{port}", "--script", script],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        print(os.path.join(OUT, "shared-levels.png"), os.path.join(OUT, "shared-level-complete.png"))
    finally:
        service.terminate()
        service.wait()
        subprocess.run([pg, "stop", os.path.join(tmp, "pg")], capture_output=True)
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
