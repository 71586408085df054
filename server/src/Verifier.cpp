#include "Verifier.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "LevelCatalog.h"
#include "PgConnection.h"
#include "Store.h"
#include "Verdict.h"
#include "core/RunTrace.h"

namespace board {

Verifier::Verifier(PgConnection& db, const LevelCatalog& levels, const Replayer& replayer)
    : db_(db), levels_(levels), replayer_(replayer) {}

bool Verifier::VerifyOne() {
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
        const LevelContent* content = levels_.Find(level);
        std::string why;
        const std::optional<RunTrace> trace =
            content ? RunTrace::Decode(traceText, content->MaxSteps(), &why) : std::nullopt;
        if (!trace) {
            // Checked when it came in; only a change of the service's levels since gets here.
            refusal = content ? "the run's trace cannot be read: " + why : "the level has no leaderboard";
        } else {
            claim.steps = trace->steps.size();
            replay = replayer_.Fly(level, claim.shield, *trace);
            refusal = Verdict::Refusal(claim, replay);
        }
        if (refusal) {
            db_.Exec("UPDATE submissions SET state = 'refused', reason = $2, verified_at = now() WHERE id = $1", {id, *refusal});
        } else {
            const std::string easy = claim.shield ? "true" : "false";
            const PgRows run = db_.Exec(
                "INSERT INTO runs (submission_id, player_id, level, easy, ticks, trace, ghost) "
                "VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING id, accepted_at",
                {id, job.Text(0, 5), std::to_string(level), easy, std::to_string(claim.ticks), traceText, replay.ghost});
            Store::KeepBest(db_, level, claim.shield, job.Text(0, 5), run.Text(0, 0), claim.ticks, run.Text(0, 1));
            db_.Exec("UPDATE submissions SET state = 'accepted', verified_at = now() WHERE id = $1", {id});
        }
        db_.Exec("DELETE FROM verify_jobs WHERE submission_id = $1", {id});
        // The submission's number only: which player sent it is not the log's business.
        std::cerr << "verifier: submission " << id << (refusal ? " refused: " + *refusal : std::string(" accepted")) << "\n";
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
