#!/usr/bin/env python3
"""How published levels hold up: a PostgreSQL and a service of their own (two verifiers). First
PUBLISH levels are published at once (one made level flown by the game, `record made`, renamed
for each so that each is a level of its own) and the time until all are judged is measured; then
LEVELS more with plays are put in by SQL and the listing is asked over HTTP, newest and most
played, first and last page: median and p99.
Usage: made_list_load.py [LEVELS] [ASKS] [PUBLISH]   (defaults 100000, 200 and 40)"""
import json, os, shutil, statistics, subprocess, sys, tempfile, time, urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVER = os.path.join(ROOT, "build/release/server/orvantis_server")


def main():
    levels = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
    asks = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    publish = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    tmp = tempfile.mkdtemp(prefix="orvantis-made-")
    os.chmod(tmp, 0o755)
    pg = os.path.join(ROOT, "tools/board/pg.sh")
    conninfo = subprocess.run([pg, "start", os.path.join(tmp, "pg")], check=True, capture_output=True,
                              text=True).stdout.strip()
    service = subprocess.Popen([SERVER, "serve", "--db", conninfo, "--port", "0", "--workers", "2", "--scratch",
                                os.path.join(tmp, "scratch"), "--address-rate", "1000000",
                                "--publish-rate", "1000000"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        port = int(service.stdout.readline().strip().rsplit(":", 1)[1])
        fixture = open(os.path.join(ROOT, "tests/server/fixtures/made-level.drive")).read()
        flights = []
        for i in range(publish):
            script = os.path.join(tmp, "made.drive")
            open(script, "w").write(fixture.replace("editor name Spike Walk", f"editor name Load {i}"))
            out = subprocess.run([SERVER, "record", "made", script, "--scratch", os.path.join(tmp, "record")], check=True,
                                 capture_output=True, text=True).stdout
            flights.append(json.loads(out.strip().splitlines()[-1]))
        start = time.monotonic()
        for i, f in enumerate(flights):
            req = urllib.request.Request(f"http://127.0.0.1:{port}/v1/made",
                                         data=json.dumps(dict(f, id=f"load-{i:05d}", name="Loader")).encode(),
                                         headers={"X-Orvantis-Player": f"{i + 1:032x}"})
            urllib.request.urlopen(req).read()
        sent = time.monotonic() - start
        while subprocess.run(["psql", conninfo, "-Atqc", "SELECT count(*) FROM publication_jobs"], capture_output=True,
                             text=True).stdout.strip() != "0":
            time.sleep(0.05)
        judged = time.monotonic() - start
        accepted = subprocess.run(["psql", conninfo, "-Atqc", "SELECT count(*) FROM made_levels"], capture_output=True,
                                  text=True).stdout.strip()
        for line in subprocess.run(["psql", conninfo, "-Atqc", "SELECT id, reason FROM publications WHERE state = 'refused'"],
                                   capture_output=True, text=True).stdout.splitlines():
            print("refused:", line)
        print(f"{publish} levels published in {sent:.2f} s, all judged after {judged:.2f} s with 2 verifiers "
              f"({publish / judged:.1f} a second), {accepted} accepted")
        start = time.monotonic()
        subprocess.run(["psql", conninfo, "-q", "-c",
                        "INSERT INTO players (secret_hash, display_name) SELECT sha256(i::text::bytea), 'Pilot ' || i "
                        "FROM generate_series(1, 1000) i",
                        "-c", f"INSERT INTO made_levels (code_hash, code, content_hash, creator_id, name, world, sections, "
                        f"plays, best_ticks) SELECT sha256(('level' || i)::bytea), 'ORV1-' || i, '0', 1 + i % 1000, "
                        f"'Level ' || i, 1 + i % 4, 1 + i % 10, (i * 7919) % 5000, 300 + i % 900 "
                        f"FROM generate_series(1, {levels}) i ON CONFLICT DO NOTHING", "-c", "ANALYZE"], check=True)
        print(f"{levels} levels put in in {time.monotonic() - start:.1f} s")
        for order in ("newest", "played"):
            for page in (0, 999):
                times = []
                for _ in range(asks):
                    t = time.monotonic()
                    with urllib.request.urlopen(f"http://127.0.0.1:{port}/v1/made?order={order}&page={page}") as r:
                        r.read()
                    times.append((time.monotonic() - t) * 1000)
                times.sort()
                print(f"order={order} page={page}: median {statistics.median(times):.2f} ms, "
                      f"p99 {times[int(len(times) * 0.99) - 1]:.2f} ms")
    finally:
        service.terminate()
        service.wait()
        subprocess.run([pg, "stop", os.path.join(tmp, "pg")], capture_output=True)
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
