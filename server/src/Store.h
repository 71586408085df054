#pragma once
// The leaderboard's storage: every statement the API and the verifiers run, with parameters.
#include <optional>
#include <string>
#include <vector>

#include "Submission.h"

namespace board {

class PgConnection;

struct BoardRow {
    long long rank = 0;
    long long runId = 0;
    std::string name;
    int ticks = 0;
    bool mine = false;
};

struct SubmissionState {
    std::string state;  // pending, accepted or refused
    std::string reason;
    long long runId = 0;
    bool known = false;
};

struct StoredRun {
    int level = 0;
    bool easy = false;
    int ticks = 0;
    std::string name;
    std::string trace;
    std::string ghost;
};

class Store {
public:
    static constexpr int kTopSize = 100;
    static constexpr int kAround = 5;

    /// The id of the player SECRETHASH, made on their first request, with NAME as the name the
    /// boards show from now on; in the caller's transaction.
    static std::string PlayerId(PgConnection& db, const std::string& secretHash, const std::string& name);
    /// Keeps S as a submission of the player SECRETHASH and queues its verification; a second
    /// submission of the same id by the same player changes nothing. The state it has now.
    static SubmissionState Submit(PgConnection& db, const Submission& s, const std::string& secretHash);
    /// What became of the player's submission CLIENTID.
    static SubmissionState StateOf(PgConnection& db, const std::string& secretHash, const std::string& clientId);
    /// The best runs of LEVEL (with a shield: EASY), fastest first, at most kTopSize.
    static std::vector<BoardRow> Top(PgConnection& db, int level, bool easy);
    /// The player's row with up to kAround rows above and below; empty when they have no run.
    static std::vector<BoardRow> Around(PgConnection& db, int level, bool easy, const std::string& secretHash);
    static std::optional<StoredRun> Run(PgConnection& db, long long runId);
    /// Makes RUNID (TICKS, accepted at ACHIEVEDAT) the player's best of LEVEL and kind when it
    /// is faster than the best they had, keeping the board's counts of each time; in the
    /// caller's transaction.
    static void KeepBest(PgConnection& db, int level, bool easy, const std::string& playerId, const std::string& runId,
                         int ticks, const std::string& achievedAt);
    /// The normal record of each level from FIRST to LAST that has one: (level, ticks).
    static std::vector<std::pair<int, int>> Records(PgConnection& db, int first, int last);
};

}  // namespace board
