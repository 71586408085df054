#!/usr/bin/env python3
"""A bounded load test of the leaderboard service on this machine's loopback.

Starts a PostgreSQL of its own (tools/board/pg.sh, a temporary folder), fills one level's board
with ROWS runs of as many players, starts the service with WORKERS verifier processes, then:
  1. the cost of one replay (orvantis_server replay, REPLAYS times, one process at a time);
  2. query latency: CLIENTS threads asking for the top 100 and for a player's rank and the runs
     around it, QUERIES requests in all, median and p99;
  3. verified submissions per second: SUBMITS honest runs of level 1 from as many new players,
     sent by CLIENTS threads at once, timed from the first send until the last verdict;
     per core is that figure divided by the verifier processes (each flies one run at a time).
Prints a Markdown table for docs/leaderboards.md. Build first (tools/board/serve.sh builds).
Usage: load_test.py [--rows 1000000] [--workers 4] [--clients 16] [--queries 4000]
                    [--submits 400] [--replays 20]"""
import argparse, concurrent.futures, json, os, random, statistics, subprocess, sys, tempfile, threading, time
import urllib.error, urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVER = os.path.join(ROOT, "build/release/server/orvantis_server")
PG = os.path.join(ROOT, "tools/board/pg.sh")


def psql(conninfo, sql):
    return subprocess.run(["psql", conninfo, "-v", "ON_ERROR_STOP=1", "-Atqc", sql], check=True,
                          capture_output=True, text=True).stdout


def request(port, method, path, body=None, player=None):
    headers = {"Content-Type": "application/json"}
    if player:
        headers["X-Orvantis-Player"] = player
    req = urllib.request.Request(f"http://127.0.0.1:{port}{path}", method=method, headers=headers,
                                 data=json.dumps(body).encode() if body is not None else None)
    try:
        with urllib.request.urlopen(req, timeout=30) as r:
            return r.status, r.read()
    except urllib.error.HTTPError as e:
        return e.code, e.read()


def pct(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p / 100 * (len(values) - 1))))]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rows", type=int, default=1000000)
    ap.add_argument("--workers", type=int, default=4)
    ap.add_argument("--clients", type=int, default=16)
    ap.add_argument("--queries", type=int, default=4000)
    ap.add_argument("--submits", type=int, default=400)
    ap.add_argument("--replays", type=int, default=20)
    a = ap.parse_args()

    tmp = tempfile.mkdtemp(prefix="orvantis-load-")
    os.chmod(tmp, 0o755)
    pgdir = os.path.join(tmp, "pg")
    conninfo = subprocess.run([PG, "start", pgdir], check=True, capture_output=True, text=True).stdout.strip()
    service = None
    try:
        # The schema first (the service applies it), then the board filled straight in SQL.
        service = subprocess.Popen([SERVER, "serve", "--db", conninfo, "--port", "0", "--workers", "0",
                                    "--scratch", os.path.join(tmp, "scratch")], stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, text=True)
        service.stdout.readline()
        service.terminate()
        service.wait()
        t0 = time.time()
        # Player g's secret is g in 32 hex digits; its times spread over four seconds.
        psql(conninfo, f"""
            INSERT INTO players (id, secret_hash, display_name)
              SELECT g, sha256(convert_to(lpad(to_hex(g), 32, '0'), 'UTF8')), 'P' || g FROM generate_series(1, {a.rows}) g;
            INSERT INTO submissions (id, player_id, client_id, level, ticks, shield, game_version, level_hash, trace, state)
              SELECT g, g, 'seed-' || g, 1, 800 + (g::bigint * 7919) % 240, false, '1.0.0', '-', 'h1', 'accepted' FROM generate_series(1, {a.rows}) g;
            INSERT INTO runs (id, submission_id, player_id, level, easy, ticks, trace, ghost, accepted_at)
              SELECT g, g, g, 1, false, 800 + (g::bigint * 7919) % 240, 'h1', '-', now() - (g || ' seconds')::interval FROM generate_series(1, {a.rows}) g;
            INSERT INTO best_runs (level, easy, player_id, run_id, ticks, achieved_at)
              SELECT level, easy, player_id, id, ticks, accepted_at FROM runs;
            INSERT INTO board_counts (level, easy, ticks, players)
              SELECT level, easy, ticks, count(*) FROM best_runs GROUP BY level, easy, ticks;
            SELECT setval('players_id_seq', {a.rows}); SELECT setval('submissions_id_seq', {a.rows}); SELECT setval('runs_id_seq', {a.rows});
            ANALYZE;""")
        fill = time.time() - t0

        # 1. One replay, alone.
        honest = json.loads(subprocess.run([SERVER, "record", "1", os.path.join(ROOT, "tests/traces/level1.drive"),
                                            "--scratch", os.path.join(tmp, "rec")], check=True, capture_output=True,
                                           text=True).stdout)
        replay_ms = []
        for _ in range(a.replays):
            out = subprocess.run([SERVER, "replay", "1", honest["trace"], "--scratch", os.path.join(tmp, "rep")],
                                 check=True, capture_output=True, text=True).stdout
            replay_ms.append(json.loads(out)["milliseconds"])

        service = subprocess.Popen([SERVER, "serve", "--db", conninfo, "--port", "0", "--workers", str(a.workers),
                                    "--scratch", os.path.join(tmp, "scratch"), "--player-rate", "100000",
                                    "--address-rate", "100000000"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                   text=True)
        port = int(service.stdout.readline().strip().rsplit(":", 1)[1])

        # 2. Queries against the full board.
        rng = random.Random(7)
        lat = {"top": [], "me": []}
        lock = threading.Lock()

        def query(i):
            kind = "top" if i % 2 == 0 else "me"
            player = "%032x" % rng.randint(1, a.rows)
            t = time.perf_counter()
            status, _ = request(port, "GET", f"/v1/levels/1/{kind}", player=player if kind == "me" else None)
            ms = (time.perf_counter() - t) * 1000
            assert status == 200, status
            with lock:
                lat[kind].append(ms)

        t0 = time.time()
        with concurrent.futures.ThreadPoolExecutor(a.clients) as pool:
            list(pool.map(query, range(a.queries)))
        qps = a.queries / (time.time() - t0)

        # 3. Submissions, verified by the workers.
        def submit(i):
            run = dict(honest, id=f"load-{i:08d}", name="Load")
            status, body = request(port, "POST", "/v1/runs", run, player="%032x" % (a.rows + 1 + i))
            assert status == 202, (status, body)

        t0 = time.time()
        with concurrent.futures.ThreadPoolExecutor(a.clients) as pool:
            list(pool.map(submit, range(a.submits)))
        sent = time.time() - t0
        while int(psql(conninfo, "SELECT count(*) FROM verify_jobs")) > 0:
            time.sleep(0.05)
        took = time.time() - t0
        accepted = int(psql(conninfo, "SELECT count(*) FROM submissions WHERE client_id LIKE 'load-%' AND state = 'accepted'"))
        rate = a.submits / took

        print(f"| measure | value |")
        print(f"|---|---|")
        print(f"| machine | {os.cpu_count()} cores (shared), PostgreSQL 15 on a Unix socket, loopback HTTP |")
        print(f"| runs in the level's board | {a.rows:,} (filled in {fill:.0f} s) |")
        print(f"| one replay of level 1 (14.5 s of play), alone | median {statistics.median(replay_ms):.0f} ms, p99 {pct(replay_ms, 99):.0f} ms ({a.replays} runs) |")
        print(f"| top 100 of the full board | median {statistics.median(lat['top']):.1f} ms, p99 {pct(lat['top'], 99):.1f} ms |")
        print(f"| a player's rank and the runs around it | median {statistics.median(lat['me']):.1f} ms, p99 {pct(lat['me'], 99):.1f} ms |")
        print(f"| queries a second, {a.clients} clients | {qps:.0f} |")
        print(f"| submissions, {a.clients} clients | {a.submits} sent in {sent:.1f} s, all verified after {took:.1f} s, {accepted} accepted |")
        print(f"| verified submissions a second | {rate:.1f} with {a.workers} verifiers: {rate / a.workers:.1f} per verifier core |")
    finally:
        if service and service.poll() is None:
            service.terminate()
            service.wait()
        subprocess.run([PG, "stop", pgdir], capture_output=True)
        subprocess.run(["rm", "-rf", tmp])


if __name__ == "__main__":
    main()
