#!/usr/bin/env python3
"""The leaderboard's pictures in docs/screenshots: a PostgreSQL and a service of their own,
a board filled by demo_runs.py, then the game headless: the leaderboard settings, level 1 flown
to the door by its shipped trace, the board beside the level complete panel, a race against
the record's ghost (the racer holding back at first, so the two part), and the
level grid with the records.
Usage: screenshots.py [OUTDIR]   (default docs/screenshots)"""
import os, shutil, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.join(ROOT, "build/release")
OUT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "docs/screenshots"))
SETTINGS = """click UICanvas/UIMain/SettingBtn
frames 40
click UICanvas/UISetting/Panel/BoardBtn
frames 30
click UICanvas/UIBoardSetting/Panel/NameField
type Pilot
frames 2
click UICanvas/UIBoardSetting/Panel/TakePartRow/Switch/Knob
frames 5
screenshot OUT/leaderboard-settings.png
click UICanvas/UIBoardSetting/Panel/CloseBtn
click UICanvas/UISetting/Panel/CloseBtn
frames 30
"""
# The settings above take 120 frames: a multiple of 12 keeps the trace in its fixed-step phase.
AFTER = """net wait 5
net idle 3
net wait 5
screenshot OUT/leaderboard-level-complete.png
click UICanvas/UILevelFinish/Board/RaceRecordBtn
net wait 5
frames 30
screenshot OUT/leaderboard-race-start.png
"""


def board_script():
    lines = open(os.path.join(ROOT, "tests/traces/level1.drive")).read().splitlines()
    end = lines.index("# first launch: end")
    level = [l for l in lines[end + 1:] if l != "quit"]
    # The racer holds back at the start while the record's ghost climbs away: the two apart.
    race = "tap 640 360\nrelease\nframes 40\nhold\nframes 30\nrelease\nframes 20"
    return "\n".join(lines[: end + 1]) + "\n" + SETTINGS + "\n".join(level) + "\n" + AFTER + race + \
        "\nscreenshot OUT/leaderboard-race.png\n"


GRID = """frames 128
click ConsentDialog/Panel/Buttons/em-ov-consent-button-ok
click "UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel/GuestBtn"
frames 10
click UICanvas/UIMain/PlayBtn
frames 60
tap 285 280
frames 60
net wait 3
frames 30
screenshot OUT/leaderboard-level-grid.png
"""


def game(script, data, port):
    subprocess.run([os.path.join(BUILD, "orvantis"), "--headless", "--region", "USA", "--data-dir", data,
                    "--leaderboard", f"http://127.0.0.1:{port}", "--script", script], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    tmp = tempfile.mkdtemp(prefix="orvantis-shots-")
    os.chmod(tmp, 0o755)
    pg = os.path.join(ROOT, "tools/board/pg.sh")
    conninfo = subprocess.run([pg, "start", os.path.join(tmp, "pg")], check=True, capture_output=True, text=True).stdout.strip()
    service = subprocess.Popen([os.path.join(BUILD, "server/orvantis_server"), "serve", "--db", conninfo, "--port", "0",
                                "--workers", "2", "--scratch", os.path.join(tmp, "scratch"), "--player-rate", "1000"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        port = int(service.stdout.readline().strip().rsplit(":", 1)[1])
        subprocess.run([sys.executable, os.path.join(ROOT, "tools/board/demo_runs.py"), f"http://127.0.0.1:{port}", "1", "9"],
                       check=True, stdout=subprocess.DEVNULL)
        while subprocess.run(["psql", conninfo, "-Atqc", "SELECT count(*) FROM verify_jobs"], capture_output=True,
                             text=True).stdout.strip() != "0":
            time.sleep(0.1)
        os.makedirs(OUT, exist_ok=True)
        for name, text in (("board", board_script()), ("grid", GRID)):
            script = os.path.join(tmp, name + ".drive")
            open(script, "w").write(text.replace("OUT/", OUT + "/"))
            game(script, os.path.join(tmp, name + "-data"), port)
        print(OUT)
    finally:
        service.terminate()
        service.wait()
        subprocess.run([pg, "stop", os.path.join(tmp, "pg")], capture_output=True)
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
