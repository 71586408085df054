#pragma once
// A verifier worker: takes one queued submission at a time (FOR UPDATE SKIP LOCKED, so workers
// never take the same one), replays it and writes the verdict and, for an accepted run, the run
// and the leaderboard row, all in the transaction that holds the job. A worker that dies, or a
// database that goes away, leaves the job queued for the next worker: nothing is lost, and
// each run is judged once.
#include <atomic>
#include <string>

#include "Replayer.h"

namespace board {

class LevelCatalog;
class PgConnection;

class Verifier {
public:
    /// Times a request to publish is taken up before it is refused as one that cannot be judged.
    static constexpr int kMaxAttempts = 3;
    /// How long a verifier that took up a request to publish has it to itself.
    static constexpr int kLeaseSeconds = 60;

    Verifier(PgConnection& db, const LevelCatalog& levels, const Replayer& replayer);

    /// Verifies the oldest free job, a level to publish before a run; false when there was none.
    bool VerifyOne();
    /// Verifies jobs until STOP is set, waiting a little whenever there is none or the database
    /// is away.
    void Run(const std::atomic<bool>& stop);

private:
    bool VerifyRun();
    /// A level is published only when it reads, keeps every fairness rule (the editor's and the
    /// shipped levels'), the solver finds a way through it, and the creator's flight replays to
    /// its door; then it is stored with that flight as its first run.
    bool VerifyPublication();
    long long KeepRun(const std::string& submissionId, const std::string& playerId, int level, bool easy, int ticks,
                      const std::string& trace, const std::string& ghost);
    PgConnection& db_;
    const LevelCatalog& levels_;
    const Replayer& replayer_;
};

}  // namespace board
