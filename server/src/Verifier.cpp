#include "Verifier.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "LevelCatalog.h"
#include "PgConnection.h"
#include "Publication.h"
#include "PublishedLevels.h"
#include "SecretHash.h"
#include "Store.h"
#include "Verdict.h"
#include "core/GameDefine.h"
#include "core/GameVersion.h"
#include "core/RunTrace.h"
#include "editor/MadeLevelCode.h"
#include "editor/MadeLevelPublish.h"
#include "editor/MadeLevelSolver.h"

namespace board {

Verifier::Verifier(PgConnection& db, const LevelCatalog& levels, const Replayer& replayer)
    : db_(db), levels_(levels), replayer_(replayer) {}

bool Verifier::VerifyOne() { return VerifyPublication() || VerifyRun(); }

long long Verifier::KeepRun(const std::string& submissionId, const std::string& playerId, int level, bool easy, int ticks,
                            const std::string& trace, const std::string& ghost) {
    const PgRows run = db_.Exec(
        "INSERT INTO runs (submission_id, player_id, level, easy, ticks, trace, ghost) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING id, accepted_at",
        {submissionId, playerId, std::to_string(level), easy ? "true" : "false", std::to_string(ticks), trace, ghost});
    Store::KeepBest(db_, level, easy, playerId, run.Text(0, 0), ticks, run.Text(0, 1));
    PublishedLevels::CountRun(db_, level, easy, ticks);
    return run.Int(0, 0);
}

bool Verifier::VerifyRun() {
    return InTransaction(db_, [&] {
        const PgRows job = db_.Exec(
            "SELECT s.id, s.level, s.ticks, s.shield, s.trace, s.player_id FROM verify_jobs j "
            "JOIN submissions s ON s.id = j.submission_id ORDER BY j.submission_id LIMIT 1 FOR UPDATE OF j SKIP LOCKED");
        if (job.Count() == 0) return false;
        const std::string id = job.Text(0, 0);
        const int level = static_cast<int>(job.Int(0, 1));
        Claim claim;
        claim.ticks = static_cast<int>(job.Int(0, 2));
        claim.shield = job.Bool(0, 3);
        const std::string traceText = job.Text(0, 4);

        std::optional<std::string> refusal;
        ReplayResult replay;
        const std::optional<LevelContent> content = PublishedLevels::Lookup(db_, levels_)(level);
        const std::optional<MadeLevel> made = PublishedLevels::Level(db_, level);
        std::string why;
        const std::optional<RunTrace> trace =
            content ? RunTrace::Decode(traceText, content->MaxSteps(), &why) : std::nullopt;
        if (!trace) {
            // Checked when it came in; only a change of the service's levels since gets here.
            refusal = content ? "the run's trace cannot be read: " + why : "the level has no leaderboard";
        } else if (GameDefine::IsSharedLevel(level) && !made) {
            refusal = "the published level cannot be read";
        } else {
            claim.steps = trace->steps.size();
            replay = replayer_.Fly(level, claim.shield, *trace, made ? &*made : nullptr);
            refusal = Verdict::Refusal(claim, replay);
        }
        if (refusal) {
            db_.Exec("UPDATE submissions SET state = 'refused', reason = $2, verified_at = now() WHERE id = $1", {id, *refusal});
        } else {
            KeepRun(id, job.Text(0, 5), level, claim.shield, claim.ticks, traceText, replay.ghost);
            db_.Exec("UPDATE submissions SET state = 'accepted', verified_at = now() WHERE id = $1", {id});
        }
        db_.Exec("DELETE FROM verify_jobs WHERE submission_id = $1", {id});
        // The submission's number only: which player sent it is not the log's business.
        std::cerr << "verifier: submission " << id << (refusal ? " refused: " + *refusal : std::string(" accepted")) << "\n";
        return true;
    });
}

bool Verifier::VerifyPublication() {
    // The try is counted in a transaction of its own, before the flight: a verifier that dies
    // while flying a level still leaves the count behind. The lease keeps the others off it
    // meanwhile; once it runs out (the verifier died, or is slower than ever seen) another may try.
    const PgRows taken = InTransaction(db_, [&] {
        return db_.Exec(
            "UPDATE publication_jobs SET attempts = attempts + 1, taken_at = now() WHERE publication_id = (SELECT "
            "publication_id FROM publication_jobs WHERE taken_at IS NULL OR taken_at < now() - $1::interval "
            "ORDER BY publication_id LIMIT 1 FOR UPDATE SKIP LOCKED) RETURNING publication_id, attempts",
            {std::to_string(kLeaseSeconds) + " seconds"});
    });
    if (taken.Count() == 0) return false;
    return InTransaction(db_, [&] {
        const PgRows job = db_.Exec(
            "SELECT u.id, u.code, u.ticks, u.trace, u.player_id, j.attempts FROM publication_jobs j "
            "JOIN publications u ON u.id = j.publication_id WHERE j.publication_id = $1 FOR UPDATE OF j SKIP LOCKED",
            {taken.Text(0, 0)});
        if (job.Count() == 0) return true;  // taken by another verifier in between
        const std::string id = job.Text(0, 0), code = job.Text(0, 1), traceText = job.Text(0, 3), playerId = job.Text(0, 4);
        Claim claim;
        claim.ticks = static_cast<int>(job.Int(0, 2));

        const auto began = std::chrono::steady_clock::now();
        // Read and judged again by this process, with the rules as the service runs now: the
        // editor's and the shipped levels' (in a game of its own), the solver, and only then the
        // creator's flight.
        std::string why;
        std::optional<std::string> refusal;
        const std::optional<MadeLevel> level = MadeLevelCode::Decode(code, why);
        std::optional<RunTrace> trace;
        // Published meanwhile (the same level sent twice before either was judged): that level,
        // proven once, with its creator's flight counted once.
        auto publishedBefore = [&](const std::string& levelId) {
            db_.Exec("UPDATE publications SET state = 'accepted', level_id = $2, verified_at = now() WHERE id = $1",
                     {id, levelId});
            db_.Exec("DELETE FROM publication_jobs WHERE publication_id = $1", {id});
            std::cerr << "verifier: publication " << id << " is level " << levelId << ", published before\n";
            return true;
        };
        const std::string codeHash = SecretHash::ForDatabase(code);
        if (const PgRows known = db_.Exec("SELECT id FROM made_levels WHERE code_hash = $1::bytea", {codeHash});
            known.Count() > 0)
            return publishedBefore(known.Text(0, 0));
        if (job.Int(0, 5) > kMaxAttempts) {
            refusal = "the level could not be judged (its flight stopped the verifier " + std::to_string(kMaxAttempts) + " times)";
        } else if (!level) {
            refusal = "the level's code cannot be read: " + why;
        } else if (const std::vector<MadeProblem> broken = replayer_.Judge(*level); !broken.empty()) {
            refusal = Publication::Describe(broken.front());
        } else if (MadeLevelSolver solver(*level); solver.Finish() != MadeLevelSolver::State::Found) {
            refusal = Publication::Describe(MadeLevelPublish::NoWay(*level, solver));
        } else if (!(trace = RunTrace::Decode(traceText, level->sections.size() * LevelContent::kMaxStepsPerSection, &why))) {
            refusal = "the flight's trace cannot be read: " + why;
        }
        long long levelId = 0;
        if (!refusal) {
            // The level is flown under the number it will have; when the flight fails, the row
            // goes with the savepoint and nothing of the level stays.
            db_.Exec("SAVEPOINT level");
            const std::string contentHash = LevelContent::HashOf(code);
            const PgRows made = db_.Exec(
                "INSERT INTO made_levels (code_hash, code, content_hash, creator_id, name, world, sections) "
                "VALUES ($1::bytea, $2, $3, $4, $5, $6, $7) ON CONFLICT (code_hash) DO NOTHING RETURNING id",
                {codeHash, code, contentHash, playerId, level->name, std::to_string(level->world),
                 std::to_string(level->sections.size())});
            // Another verifier stored the same level while this one judged it.
            if (made.Count() == 0)
                return publishedBefore(db_.Exec("SELECT id FROM made_levels WHERE code_hash = $1::bytea", {codeHash}).Text(0, 0));
            levelId = made.Int(0, 0);
            const int number = static_cast<int>(GameDefine::SharedLevelBase + levelId);
            claim.steps = trace->steps.size();
            const ReplayResult replay = replayer_.Fly(number, false, *trace, &*level);
            if (std::optional<std::string> failed = Verdict::Refusal(claim, replay)) {
                refusal = "the creator's flight was not confirmed: " + *failed;
                db_.Exec("ROLLBACK TO SAVEPOINT level");
            } else {
                // The creator's flight is the level's first verified run, under an id no request can
                // take (a colon is not among the characters of one).
                const PgRows submission = db_.Exec(
                    "INSERT INTO submissions (player_id, client_id, level, ticks, shield, game_version, level_hash, trace, "
                    "state, verified_at) VALUES ($1, $2, $3, $4, false, $5, $6, $7, 'accepted', now()) RETURNING id",
                    {playerId, "publication:" + id, std::to_string(number), std::to_string(claim.ticks), GameVersion::kText,
                     contentHash, traceText});
                KeepRun(submission.Text(0, 0), playerId, number, false, claim.ticks, traceText, replay.ghost);
                db_.Exec("UPDATE publications SET state = 'accepted', level_id = $2, verified_at = now() WHERE id = $1",
                         {id, std::to_string(levelId)});
            }
        }
        if (refusal)
            db_.Exec("UPDATE publications SET state = 'refused', reason = $2, verified_at = now() WHERE id = $1", {id, *refusal});
        db_.Exec("DELETE FROM publication_jobs WHERE publication_id = $1", {id});
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        std::cerr << "verifier: publication " << id
                  << (refusal ? " refused: " + *refusal : " accepted as level " + std::to_string(levelId)) << " ("
                  << ms.count() << " ms)\n";
        return true;
    });
}

void Verifier::Run(const std::atomic<bool>& stop) {
    bool reported = false;
    while (!stop) {
        bool worked = false;
        try {
            worked = VerifyOne();
            reported = false;
        } catch (const PgConnection::Error& e) {
            // Nothing was committed; the job stays queued. Wait for the database to come back.
            if (!reported) std::cerr << "verifier: database error (" << e.sqlState << "): " << e.what() << "; retrying\n";
            reported = true;
        }
        if (!worked) std::this_thread::sleep_for(std::chrono::milliseconds(reported ? 500 : 100));
    }
}

}  // namespace board
