-- Levels players made and published, the requests that publish them, and runs on them.

-- A published level: its share code as the service wrote it back (the same level always gives
-- the same text, so the same level published twice is one row), who published it first, and
-- the counts the listing shows, kept by the verifier in the transaction of each verdict.
CREATE TABLE made_levels (
    id           bigserial PRIMARY KEY,
    code_hash    bytea NOT NULL UNIQUE,
    code         text NOT NULL,
    content_hash text NOT NULL,
    creator_id   bigint NOT NULL REFERENCES players(id),
    name         text NOT NULL,
    world        integer NOT NULL CHECK (world BETWEEN 1 AND 4),
    sections     integer NOT NULL CHECK (sections BETWEEN 1 AND 10),
    plays        bigint NOT NULL DEFAULT 0 CHECK (plays >= 0),
    best_ticks   integer,
    published_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX made_levels_newest ON made_levels (id DESC);
CREATE INDEX made_levels_most_played ON made_levels (plays DESC, id DESC);

-- A request to publish, stored as received once the level reads and keeps the fairness rules;
-- the level itself enters made_levels only when a verifier has run the solver and flown the
-- creator's trace to the door. client_id is the installation's own id of the request, so a
-- resend finds the row it made before.
CREATE TABLE publications (
    id           bigserial PRIMARY KEY,
    player_id    bigint NOT NULL REFERENCES players(id),
    client_id    text NOT NULL,
    code         text NOT NULL,
    ticks        integer NOT NULL CHECK (ticks > 0),
    trace        text NOT NULL,
    received_at  timestamptz NOT NULL DEFAULT now(),
    state        text NOT NULL DEFAULT 'pending' CHECK (state IN ('pending', 'accepted', 'refused')),
    reason       text,
    level_id     bigint REFERENCES made_levels(id),
    verified_at  timestamptz,
    UNIQUE (player_id, client_id)
);
CREATE INDEX publications_by_player_time ON publications (player_id, received_at);

CREATE TABLE publication_jobs (
    publication_id bigint PRIMARY KEY REFERENCES publications(id),
    queued_at      timestamptz NOT NULL DEFAULT now()
);

-- Runs on a published level are numbered as the game numbers it, 1000000 and its id, so the
-- boards, ranks and ghosts of the fifty serve them unchanged.
ALTER TABLE submissions DROP CONSTRAINT submissions_level_check;
ALTER TABLE submissions ADD CONSTRAINT submissions_level_check CHECK (level BETWEEN 1 AND 50 OR level > 1000000);
