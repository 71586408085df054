// The rows the leaderboard beside the level complete panel shows: the fastest runs, then the
// player's own row when it is lower, after a gap when it does not follow them.
#include <gtest/gtest.h>

#include "screens/UILeaderboardPanel.h"

namespace {

using Row = LeaderboardManager::Row;

std::vector<Row> Top(int n) {
    std::vector<Row> rows;
    for (int i = 1; i <= n; ++i) rows.push_back({i, 100 + i, "P" + std::to_string(i), 800 + i, false});
    return rows;
}

/// The player's row at RANK with its neighbours, as the service answers it.
std::vector<Row> Around(long long rank) {
    std::vector<Row> rows;
    for (long long r = std::max<long long>(1, rank - 2); r <= rank + 2; ++r)
        rows.push_back({r, 100 + r, r == rank ? "Me" : "P" + std::to_string(r), static_cast<int>(800 + r), r == rank});
    return rows;
}

std::string Shown(const std::vector<UILeaderboardPanel::Line>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += (l.rank == 0 ? std::string("...") : std::to_string(l.rank) + (l.mine ? "*" : "")) + " ";
    return out;
}

TEST(UILeaderboardPanelTest, ShowsTheTopAndThePlayersRowBelowItAfterAGap) {
    struct Case {
        const char* what;
        int top;
        long long myRank;  // 0: the player has no run
        const char* shown;
    };
    const Case cases[] = {
        {"an empty board", 0, 0, ""},
        {"a short board without the player", 3, 0, "1 2 3 "},
        {"a long board without the player", 40, 0, "1 2 3 4 5 "},
        {"the player is the record", 40, 1, "1* 2 3 4 5 "},
        {"the player fills the last row", 40, 5, "1 2 3 4 5* "},
        {"the player just below the rows", 40, 6, "1 2 3 ... 6* "},
        {"the player far below", 40, 12, "1 2 3 ... 12* "},
        {"the player past the top 100", 100, 250, "1 2 3 ... 250* "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Row> around = c.myRank ? Around(c.myRank) : std::vector<Row>{};
        EXPECT_EQ(Shown(UILeaderboardPanel::Lines(Top(c.top), around, 5)), c.shown);
    }
}

}  // namespace
