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
    Verifier(PgConnection& db, const LevelCatalog& levels, const Replayer& replayer);

    /// Verifies the oldest free job; false when there was none.
    bool VerifyOne();
    /// Verifies jobs until STOP is set, waiting a little whenever there is none or the database
    /// is away.
    void Run(const std::atomic<bool>& stop);

private:
    PgConnection& db_;
    const LevelCatalog& levels_;
    const Replayer& replayer_;
};

}  // namespace board
