/*
 * Takes in levels that players publish, tells how far a request has come, and serves published
 * levels to the listings and the game. Submit writes a request and its job in one transaction; no
 * statement here changes the request afterwards, so StateOf reports what the row holds by then.
 * Two numberings meet: rows go by database id, while callers of Level, Lookup and CountRun pass
 * SharedLevelBase plus that id, so these three test IsSharedLevel before subtracting the base.
 */
#include "PublishedLevels.h"

#include "LevelCatalog.h"
#include "PgConnection.h"
#include "Publication.h"
#include "SecretHash.h"
#include "core/GameDefine.h"
#include "core/LevelContent.h"
#include "editor/MadeLevelCode.h"

namespace board {

namespace {

// A client id is looked up together with its player's hash, so two players may use the same one.
// ReadState takes the three columns by position.
constexpr const char* kStateOf =
    "SELECT u.state, u.reason, u.level_id FROM publications u JOIN players p ON p.id = u.player_id "
    "WHERE p.secret_hash = $1::bytea AND u.client_id = $2";

PublicationState ReadState(const PgRows& rows) {
    PublicationState s;
    // No row leaves known false, which is how a caller tells an unheard-of request from a pending
    // one.
    if (rows.Count() == 0) return s;
    s.known = true;
    s.state = rows.Text(0, 0);
    // Reason and level id can be null; they then keep their defaults, an empty text and 0.
    if (!rows.IsNull(0, 1)) s.reason = rows.Text(0, 1);
    if (!rows.IsNull(0, 2)) s.levelId = rows.Int(0, 2);
    return s;
}

// The listing's columns; a level asked for alone adds its code (up to 64 kB, kept off the lists).
constexpr const char* kListed =
    "SELECT m.id, m.name, p.display_name, m.world, m.sections, m.plays, coalesce(m.best_ticks, 0) "
    "FROM made_levels m JOIN players p ON p.id = m.creator_id ";
// The first seven columns repeat kListed in the same order, so ReadListed reads both; the code
// follows as column 7.
constexpr const char* kOne =
    "SELECT m.id, m.name, p.display_name, m.world, m.sections, m.plays, coalesce(m.best_ticks, 0), m.code "
    "FROM made_levels m JOIN players p ON p.id = m.creator_id WHERE m.id = $1";

// Fills ListedLevel by position: a column moved in either SELECT must move here and in the struct
// too.
std::vector<ListedLevel> ReadListed(const PgRows& rows) {
    std::vector<ListedLevel> out;
    for (int i = 0; i < rows.Count(); ++i)
        out.push_back({rows.Int(i, 0), rows.Text(i, 1), rows.Text(i, 2), static_cast<int>(rows.Int(i, 3)),
                       static_cast<int>(rows.Int(i, 4)), rows.Int(i, 5), static_cast<int>(rows.Int(i, 6))});
    return out;
}

}  // namespace

PublicationState PublishedLevels::Submit(PgConnection& db, const Publication& p, const std::string& secretHash) {
    return InTransaction(db, [&] {
        // Looked up by the hash of the code before anything is written, so a copy of a published
        // level leaves no player, request or job behind, whoever sends it.
        const PgRows known = db.Exec("SELECT id FROM made_levels WHERE code_hash = $1::bytea",
                                     {SecretHash::ForDatabase(p.code)});
        if (known.Count() > 0) {
            PublicationState s;
            s.known = true;
            s.state = "accepted";
            s.levelId = known.Int(0, 0);
            return s;
        }
        const std::string playerId = Store::PlayerId(db, secretHash, p.name);
        const PgRows inserted = db.Exec(
            "INSERT INTO publications (player_id, client_id, code, ticks, trace) VALUES ($1, $2, $3, $4, $5) "
            "ON CONFLICT (player_id, client_id) DO NOTHING RETURNING id",
            {playerId, p.clientId, p.code, std::to_string(p.ticks), p.traceText});
        // DO NOTHING returns no row on a conflict, so a row here means a new request. Its job is
        // queued in the same transaction: neither exists without the other, and a resend queues no
        // second job.
        if (inserted.Count() > 0) {
            db.Exec("INSERT INTO publication_jobs (publication_id) VALUES ($1)", {inserted.Text(0, 0)});
            PublicationState s;
            s.known = true;
            s.state = "pending";
            return s;
        }
        // A resend gets the state its first request has reached, which may be past pending.
        return ReadState(db.Exec(kStateOf, {secretHash, p.clientId}));
    });
}

PublicationState PublishedLevels::StateOf(PgConnection& db, const std::string& secretHash, const std::string& clientId) {
    return ReadState(db.Exec(kStateOf, {secretHash, clientId}));
}

std::vector<ListedLevel> PublishedLevels::List(PgConnection& db, Order order, int page) {
    // A sort order cannot be a parameter, so it is picked from two fixed texts. The id breaks ties
    // between equal play counts, which keeps pages from shuffling.
    const std::string sql = std::string(kListed) +
                            (order == Order::Newest ? "ORDER BY m.id DESC" : "ORDER BY m.plays DESC, m.id DESC") +
                            " LIMIT $1 OFFSET $2";
    // Page 2 asks for 21 rows from offset 40; the 21st only shows that a next page exists.
    // Widening before the multiplication keeps a large page number from overflowing int.
    return ReadListed(db.Exec(sql, {std::to_string(kPageSize + 1), std::to_string(static_cast<long long>(page) * kPageSize)}));
}

std::optional<ListedLevel> PublishedLevels::Find(PgConnection& db, long long id, std::string* code) {
    const PgRows rows = db.Exec(kOne, {std::to_string(id)});
    if (rows.Count() == 0) return std::nullopt;
    if (code) *code = rows.Text(0, 7);
    return ReadListed(rows).front();
}

std::optional<MadeLevel> PublishedLevels::Level(PgConnection& db, int level) {
    if (!GameDefine::IsSharedLevel(level)) return std::nullopt;
    const PgRows rows =
        db.Exec("SELECT code FROM made_levels WHERE id = $1", {std::to_string(level - GameDefine::SharedLevelBase)});
    if (rows.Count() == 0) return std::nullopt;
    std::string error;
    // The text Decode leaves in error is dropped; the caller gets just its result.
    return MadeLevelCode::Decode(rows.Text(0, 0), error);
}

LevelLookup PublishedLevels::Lookup(PgConnection& db, const LevelCatalog& catalog) {
    // Holds the connection and the catalog by reference, so both must outlive the returned
    // function. A published level costs a query at every call.
    return [&db, &catalog](int level) -> std::optional<LevelContent> {
        if (!GameDefine::IsSharedLevel(level)) {
            const LevelContent* content = catalog.Find(level);
            return content ? std::optional<LevelContent>(*content) : std::nullopt;
        }
        const PgRows rows = db.Exec("SELECT content_hash, sections FROM made_levels WHERE id = $1",
                                    {std::to_string(level - GameDefine::SharedLevelBase)});
        if (rows.Count() == 0) return std::nullopt;
        LevelContent content;
        content.hash = rows.Text(0, 0);
        content.sections = static_cast<int>(rows.Int(0, 1));
        return content;
    };
}

void PublishedLevels::CountRun(PgConnection& db, int level, bool easy, int ticks) {
    if (!GameDefine::IsSharedLevel(level)) return;
    // One statement reads and writes the row, so runs counted at the same moment do not lose a
    // play. With a best of 900, a run of 850 makes it 850, but an easy run of 850 adds its play
    // and leaves 900. A null best takes the first time that is not easy.
    db.Exec("UPDATE made_levels SET plays = plays + 1, best_ticks = CASE WHEN NOT $2::boolean AND "
            "(best_ticks IS NULL OR $3::integer < best_ticks) THEN $3::integer ELSE best_ticks END WHERE id = $1",
            {std::to_string(level - GameDefine::SharedLevelBase), easy ? "true" : "false", std::to_string(ticks)});
}

}  // namespace board
