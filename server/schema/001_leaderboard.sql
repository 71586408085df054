-- Players, submitted runs, the verification queue and the accepted runs.

-- A player is known by the hash of a secret that only their installation holds.
CREATE TABLE players (
    id           bigserial PRIMARY KEY,
    secret_hash  bytea NOT NULL UNIQUE,
    display_name text NOT NULL,
    created_at   timestamptz NOT NULL DEFAULT now()
);

-- Every submission, stored as received before anything is verified. client_id is the
-- installation's own number for it: a resend of the same run finds the row it made before.
CREATE TABLE submissions (
    id           bigserial PRIMARY KEY,
    player_id    bigint NOT NULL REFERENCES players(id),
    client_id    text NOT NULL,
    level        integer NOT NULL CHECK (level BETWEEN 1 AND 50),
    ticks        integer NOT NULL CHECK (ticks > 0),
    shield       boolean NOT NULL,
    game_version text NOT NULL,
    level_hash   text NOT NULL,
    trace        text NOT NULL,
    received_at  timestamptz NOT NULL DEFAULT now(),
    state        text NOT NULL DEFAULT 'pending' CHECK (state IN ('pending', 'accepted', 'refused')),
    reason       text,
    verified_at  timestamptz,
    UNIQUE (player_id, client_id)
);
CREATE INDEX submissions_by_player_time ON submissions (player_id, received_at);

-- Work still to do: one row a submission not yet verified. A worker takes a row with
-- FOR UPDATE SKIP LOCKED and deletes it in the transaction that writes the verdict, so a worker
-- that dies gives its row back and each run is judged once.
CREATE TABLE verify_jobs (
    submission_id bigint PRIMARY KEY REFERENCES submissions(id),
    queued_at     timestamptz NOT NULL DEFAULT now()
);

-- Runs the replay confirmed, with the ghost the replay flew (poses a step) for racing.
CREATE TABLE runs (
    id            bigserial PRIMARY KEY,
    submission_id bigint NOT NULL UNIQUE REFERENCES submissions(id),
    player_id     bigint NOT NULL REFERENCES players(id),
    level         integer NOT NULL,
    easy          boolean NOT NULL,
    ticks         integer NOT NULL,
    trace         text NOT NULL,
    ghost         text NOT NULL,
    accepted_at   timestamptz NOT NULL DEFAULT now()
);

-- The leaderboard: each player's best run of a level and kind. Ties go to the earlier run.
CREATE TABLE best_runs (
    level       integer NOT NULL,
    easy        boolean NOT NULL,
    player_id   bigint NOT NULL REFERENCES players(id),
    run_id      bigint NOT NULL REFERENCES runs(id),
    ticks       integer NOT NULL,
    achieved_at timestamptz NOT NULL,
    PRIMARY KEY (level, easy, player_id)
);
CREATE INDEX best_runs_board ON best_runs (level, easy, ticks, achieved_at, run_id);
