-- How many players hold each time of a board: a rank is the sum of the counts of the faster
-- times plus the ties before the player, instead of a count of every row ahead of them.
CREATE TABLE board_counts (
    level   integer NOT NULL,
    easy    boolean NOT NULL,
    ticks   integer NOT NULL,
    players bigint NOT NULL CHECK (players >= 0),
    PRIMARY KEY (level, easy, ticks)
);
INSERT INTO board_counts (level, easy, ticks, players)
    SELECT level, easy, ticks, count(*) FROM best_runs GROUP BY level, easy, ticks;
