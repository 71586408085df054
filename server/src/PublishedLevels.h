#pragma once
// The storage of published levels: the requests to publish, the levels a verifier accepted, the
// listing, and the counts each verified run on one adds. Every statement takes its values as
// parameters.
#include <optional>
#include <string>
#include <vector>

#include "Store.h"
#include "Submission.h"
#include "editor/MadeLevel.h"

namespace board {

class LevelCatalog;
class PgConnection;
struct Publication;

struct PublicationState {
    std::string state;  // pending, accepted or refused
    std::string reason;
    long long levelId = 0;
    bool known = false;
};

struct ListedLevel {
    long long id = 0;
    std::string name;
    std::string creator;
    int world = 1;
    int sections = 1;
    long long plays = 0;
    int bestTicks = 0;  // 0: nobody has a verified time without a shield
};

class PublishedLevels {
public:
    static constexpr int kPageSize = 20;
    static constexpr int kMaxPage = 999;
    enum class Order { Newest, MostPlayed };

    /// Keeps P as a request of the player SECRETHASH and queues its verification. A level already
    /// published is not judged again: the answer is its id. A resend changes nothing.
    static PublicationState Submit(PgConnection& db, const Publication& p, const std::string& secretHash);
    static PublicationState StateOf(PgConnection& db, const std::string& secretHash, const std::string& clientId);

    /// The page PAGE (from 0) of the listing in ORDER, with one level more when there is a next.
    static std::vector<ListedLevel> List(PgConnection& db, Order order, int page);
    /// The published level ID and its code.
    static std::optional<ListedLevel> Find(PgConnection& db, long long id, std::string* code = nullptr);
    /// The level of board number LEVEL (GameDefine::SharedLevelBase and its id) as its code reads.
    static std::optional<MadeLevel> Level(PgConnection& db, int level);

    /// The levels the service keeps boards of: CATALOG's fifty, and the published ones.
    static LevelLookup Lookup(PgConnection& db, const LevelCatalog& catalog);

    /// In a verifier's transaction: a verified run of LEVEL adds a play to it, and a time
    /// without a shield its best when faster. Nothing for the fifty.
    static void CountRun(PgConnection& db, int level, bool easy, int ticks);
};

}  // namespace board
