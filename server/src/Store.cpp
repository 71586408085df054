/*
 * Stores players and their submitted runs, and keeps the boards ranked by time. Submit files a run
 * with a job for a verifier, and StateOf tells what became of it. KeepBest updates best_runs and
 * board_counts, and Around adds up those counts to find a rank, so the two tables must change
 * together. KeepBest opens no transaction of its own: its caller must hold one, or its row lock
 * and the pairing of the two tables are lost.
 */
#include "Store.h"

#include "PgConnection.h"

namespace board {

namespace {

std::string Str(long long v) { return std::to_string(v); }
std::string Bool(bool v) { return v ? "true" : "false"; }

// Without a row, known stays false. Reason and run id may be null and then keep their defaults.
SubmissionState ReadState(const PgRows& rows) {
    SubmissionState s;
    if (rows.Count() == 0) return s;
    s.known = true;
    s.state = rows.Text(0, 0);
    if (!rows.IsNull(0, 1)) s.reason = rows.Text(0, 1);
    if (!rows.IsNull(0, 2)) s.runId = rows.Int(0, 2);
    return s;
}

// The left join keeps a submission that has no run; its run id comes back null instead of the
// whole row vanishing.
constexpr const char* kStateOf =
    "SELECT s.state, s.reason, r.id FROM submissions s JOIN players p ON p.id = s.player_id "
    "LEFT JOIN runs r ON r.submission_id = s.id WHERE p.secret_hash = $1::bytea AND s.client_id = $2";

}  // namespace

// Finds or creates the player in one statement. The conflict branch updates rather than doing
// nothing because RETURNING gives a row only for one inserted or updated. As a result the latest
// name sent wins, even when the submission itself is a resend.
std::string Store::PlayerId(PgConnection& db, const std::string& secretHash, const std::string& name) {
    return db.Exec("INSERT INTO players (secret_hash, display_name) VALUES ($1::bytea, $2) "
                   "ON CONFLICT (secret_hash) DO UPDATE SET display_name = EXCLUDED.display_name RETURNING id",
                   {secretHash, name})
        .Text(0, 0);
}

SubmissionState Store::Submit(PgConnection& db, const Submission& s, const std::string& secretHash) {
    // The player, the submission and its job are committed together, so a failure part way leaves
    // no submission that waits without a job.
    return InTransaction(db, [&] {
        const std::string playerId = PlayerId(db, secretHash, s.name);
        const PgRows inserted = db.Exec(
            "INSERT INTO submissions (player_id, client_id, level, ticks, shield, game_version, level_hash, trace) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (player_id, client_id) DO NOTHING RETURNING id",
            {playerId, s.clientId, Str(s.level), Str(s.ticks), Bool(s.shield), s.version, s.levelHash, s.trace});
        // A row comes back only for a client id this player has not used before; a repeat queues
        // nothing and falls through to the stored state.
        if (inserted.Count() > 0) {
            db.Exec("INSERT INTO verify_jobs (submission_id) VALUES ($1)", {inserted.Text(0, 0)});
            SubmissionState fresh;
            fresh.known = true;
            fresh.state = "pending";
            return fresh;
        }
        return ReadState(db.Exec(kStateOf, {secretHash, s.clientId}));
    });
}

SubmissionState Store::StateOf(PgConnection& db, const std::string& secretHash, const std::string& clientId) {
    return ReadState(db.Exec(kStateOf, {secretHash, clientId}));
}

std::vector<BoardRow> Store::Top(PgConnection& db, int level, bool easy) {
    // Ties go to the earlier run, then the lower run id. Around sorts by the same three columns; a
    // change in one alone would make their places disagree.
    const PgRows rows = db.Exec(
        "SELECT b.run_id, p.display_name, b.ticks FROM best_runs b JOIN players p ON p.id = b.player_id "
        "WHERE b.level = $1 AND b.easy = $2 ORDER BY b.ticks, b.achieved_at, b.run_id LIMIT $3",
        {Str(level), Bool(easy), Str(kTopSize)});
    std::vector<BoardRow> out;
    for (int i = 0; i < rows.Count(); ++i) out.push_back({i + 1, rows.Int(i, 0), rows.Text(i, 1), static_cast<int>(rows.Int(i, 2)), false});
    return out;
}

std::vector<BoardRow> Store::Around(PgConnection& db, int level, bool easy, const std::string& secretHash) {
    const PgRows mine = db.Exec(
        "SELECT b.ticks, b.achieved_at, b.run_id, p.display_name FROM best_runs b JOIN players p ON p.id = b.player_id "
        "WHERE b.level = $1 AND b.easy = $2 AND p.secret_hash = $3::bytea",
        {Str(level), Bool(easy), secretHash});
    // A player without a time on this board gets an empty list, not the top of it.
    if (mine.Count() == 0) return {};
    // Kept as the text the database sent, so the timestamp goes back into the comparisons below
    // without a conversion.
    const std::string ticks = mine.Text(0, 0), at = mine.Text(0, 1), run = mine.Text(0, 2);
    // The players of every faster time, from the counts, and those of the same time before this
    // one: the rank costs the number of distinct times and ties, not the rows ahead.
    const long long rank =
        1 +
        db.Exec("SELECT coalesce(sum(players), 0) FROM board_counts WHERE level = $1 AND easy = $2 AND ticks < $3::integer",
                {Str(level), Bool(easy), ticks})
            .Int(0, 0) +
        db.Exec("SELECT count(*) FROM best_runs WHERE level = $1 AND easy = $2 AND ticks = $3::integer AND "
                "(achieved_at, run_id) < ($4::timestamptz, $5::bigint)",
                {Str(level), Bool(easy), ticks, at, run})
            .Int(0, 0);
    // The row comparison weighs ticks first, then the time achieved, then the run id. Sorting
    // downwards makes the limit keep the rows just ahead of the player; sorted upwards it would
    // return the board's leaders.
    const PgRows above = db.Exec(
        "SELECT b.run_id, p.display_name, b.ticks FROM best_runs b JOIN players p ON p.id = b.player_id "
        "WHERE b.level = $1 AND b.easy = $2 AND (b.ticks, b.achieved_at, b.run_id) < ($3::integer, $4::timestamptz, $5::bigint) "
        "ORDER BY b.ticks DESC, b.achieved_at DESC, b.run_id DESC LIMIT $6",
        {Str(level), Bool(easy), ticks, at, run, Str(kAround)});
    // Here the ascending order already starts with the nearest row.
    const PgRows below = db.Exec(
        "SELECT b.run_id, p.display_name, b.ticks FROM best_runs b JOIN players p ON p.id = b.player_id "
        "WHERE b.level = $1 AND b.easy = $2 AND (b.ticks, b.achieved_at, b.run_id) > ($3::integer, $4::timestamptz, $5::bigint) "
        "ORDER BY b.ticks, b.achieved_at, b.run_id LIMIT $6",
        {Str(level), Bool(easy), ticks, at, run, Str(kAround)});
    std::vector<BoardRow> out;
    // The rows above came nearest first, so they are walked backwards to restore board order. With
    // rank 10 and three rows, i runs 2, 1, 0 and gives places 7, 8, 9; the player follows at 10
    // and the rows below start at 11.
    for (int i = above.Count() - 1; i >= 0; --i)
        out.push_back({rank - 1 - i, above.Int(i, 0), above.Text(i, 1), static_cast<int>(above.Int(i, 2)), false});
    // The closing true marks the player's own row; the neighbours carry false.
    out.push_back({rank, mine.Int(0, 2), mine.Text(0, 3), static_cast<int>(mine.Int(0, 0)), true});
    for (int i = 0; i < below.Count(); ++i)
        out.push_back({rank + 1 + i, below.Int(i, 0), below.Text(i, 1), static_cast<int>(below.Int(i, 2)), false});
    return out;
}

std::optional<StoredRun> Store::Run(PgConnection& db, long long runId) {
    const PgRows rows = db.Exec(
        "SELECT r.level, r.easy, r.ticks, p.display_name, r.trace, r.ghost FROM runs r JOIN players p ON p.id = r.player_id "
        "WHERE r.id = $1",
        {Str(runId)});
    // An unknown run id is an ordinary answer, an empty optional, not an error.
    if (rows.Count() == 0) return std::nullopt;
    return StoredRun{static_cast<int>(rows.Int(0, 0)), rows.Bool(0, 1), static_cast<int>(rows.Int(0, 2)), rows.Text(0, 3),
                     rows.Text(0, 4), rows.Text(0, 5)};
}

void Store::KeepBest(PgConnection& db, int level, bool easy, const std::string& playerId, const std::string& runId,
                     int ticks, const std::string& achievedAt) {
    const std::vector<std::optional<std::string>> key = {Str(level), Bool(easy), playerId};
    // Locks the player's row until the transaction ends. Another verifier with a run of the same
    // player waits here, then compares with the time just written rather than a stale one.
    const PgRows old = db.Exec(
        "SELECT ticks FROM best_runs WHERE level = $1 AND easy = $2 AND player_id = $3 FOR UPDATE", key);
    // An equal time keeps the older run and its date, and so its place among ties: against 500, a
    // new 500 stops here and 499 goes on. Nothing has been written yet, so the counts stay right.
    if (old.Count() > 0 && old.Int(0, 0) <= ticks) return;
    // Moves the number of players at one exact time. Adding may have to create the row; removing
    // updates one that the earlier best added. A row that falls to 0 can stay, as it adds nothing
    // to the sum in Around.
    auto count = [&](long long at, bool add) {
        if (add)
            db.Exec("INSERT INTO board_counts (level, easy, ticks, players) VALUES ($1, $2, $3, 1) "
                    "ON CONFLICT (level, easy, ticks) DO UPDATE SET players = board_counts.players + 1",
                    {Str(level), Bool(easy), Str(at)});
        else
            db.Exec("UPDATE board_counts SET players = players - 1 WHERE level = $1 AND easy = $2 AND ticks = $3",
                    {Str(level), Bool(easy), Str(at)});
    };
    if (old.Count() > 0) {
        db.Exec("UPDATE best_runs SET run_id = $4, ticks = $5, achieved_at = $6 WHERE level = $1 AND easy = $2 AND player_id = $3",
                {Str(level), Bool(easy), playerId, runId, Str(ticks), achievedAt});
        // Takes the player off the old time. Going from 520 to 480 means one fewer at 520 and,
        // below, one more at 480, so the board's total is unchanged.
        count(old.Int(0, 0), false);
    } else {
        // A player's first run of the board. A second verifier writing another run of the same
        // player at once fails on the key and rolls back; its job stays queued and finds this row.
        db.Exec("INSERT INTO best_runs (level, easy, player_id, run_id, ticks, achieved_at) VALUES ($1, $2, $3, $4, $5, $6)",
                {Str(level), Bool(easy), playerId, runId, Str(ticks), achievedAt});
    }
    // Reached for a first run and an improved one alike. It must use the ticks just written to
    // best_runs, or the ranks Around works out would drift from the rows.
    count(ticks, true);
}

// Gives pairs of level and fastest ticks, easy runs left out. The cross join drops a level without
// such a run, so the list can be shorter than the range: read the level from the pair, not from
// its position.
std::vector<std::pair<int, int>> Store::Records(PgConnection& db, int first, int last) {
    // One index probe a level (its fastest row) rather than a scan of the levels' boards.
    const PgRows rows = db.Exec(
        "SELECT l.level, b.ticks FROM generate_series($1::integer, $2::integer) AS l(level) "
        "CROSS JOIN LATERAL (SELECT ticks FROM best_runs WHERE level = l.level AND NOT easy "
        "ORDER BY ticks, achieved_at, run_id LIMIT 1) b",
        {Str(first), Str(last)});
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < rows.Count(); ++i) out.emplace_back(static_cast<int>(rows.Int(i, 0)), static_cast<int>(rows.Int(i, 1)));
    return out;
}

}  // namespace board
