#pragma once
// The game's side of the online leaderboards. A run that reaches the door is kept in prefs.db
// as the request that submits it, then sent when the service can be reached: a run is removed
// only once the service answered it, and the service keeps one row per run id, so nothing is
// lost offline and nothing counts twice. Boards are fetched for the screens, and the ghost of a
// listed run can be raced. Taking part is the player's choice in the settings, off until turned
// on, needs a display name they chose, and stops when they declined the data-privacy consent.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/GhostRun.h"
#include "core/SharedLevels.h"
#include "scene/Component.h"
#include "templates/ComponentType.h"

class LeaderboardManager : public ov::Component {
    OV_COMPONENT(LeaderboardManager)
public:
    static constexpr const char* kTakingPartKey = "OV_BoardOn";
    static constexpr const char* kNameKey = "OV_BoardName";
    /// The installation's secret: who the service knows this player as (it keeps only a hash).
    static constexpr const char* kSecretKey = "OV_BoardSecret";
    /// A run waiting to be sent: this prefix and the run's id, holding the request's body.
    static constexpr const char* kQueuedPrefix = "OV_BoardQueued_";

    struct Row {
        long long rank = 0;
        long long run = 0;
        std::string name;
        int ticks = 0;
        bool mine = false;
    };
    struct Board {
        enum class State { None, Loading, Ready, Offline };
        int level = 0;
        bool easy = false;
        State state = State::None;
        std::vector<Row> top;     // fastest first
        std::vector<Row> around;  // the player's row with its neighbours; empty without a run
        /// What became of the run just flown, as a phrase key (BoardSending, BoardWaiting,
        /// BoardChecking, BoardVerified, BoardRefused); empty when none was sent.
        std::string verdict;
        /// The service's reason for a refusal, in its words.
        std::string verdictDetail;
        /// Runs to race: the record, and the run just above the player's (0: none).
        long long recordRun = 0;
        long long runAbove = 0;
    };

    /// Whether LEVEL has a board: the fifty and the published levels (a level made on this
    /// device has none until it is published, and then it is played under its published number).
    static bool HasBoard(int level);
    static bool TakingPart();
    static void SetTakingPart(bool on);
    static std::string Name();
    /// Stores NAME when it follows DisplayName's rule; otherwise the reason it does not.
    static std::optional<std::string> SetName(const std::string& name);
    /// The ids of the runs waiting to be sent.
    static std::vector<std::string> Queued();
    /// The installation's secret, made on first use.
    static std::string Secret();
    /// A fresh id for a request the service keeps one row of.
    static std::string NewId();

    /// The levels players publish: publishing, the listing, downloading.
    SharedLevels& Shared() { return shared_; }

    /// The run of LEVEL reached the door at TICKS: queued, and sent at once when it can be.
    void RunFinished(int level, int ticks, bool shield, const std::vector<uint8_t>& steps);
    /// Fetches LEVEL's board of the kind the screens show (with a shield: EASY).
    void ShowBoard(int level, bool easy);
    const Board& CurrentBoard() const { return board_; }
    /// The top time of each level of FIRST..LAST, for the level grid (0: none known).
    void ShowRecords(int first, int last);
    int RecordOf(int level) const;
    /// Counts the records that came in: a screen showing them redraws when it changes.
    int RecordsVersion() const { return recordsVersion_; }

    /// Fetches the ghost of the listed RUN; the next runs of its level race it.
    void Race(long long run);
    /// The ghost being raced on LEVEL, or null.
    const GhostRun* RaceGhost(int level) const;
    /// Whose ghost is raced ("Ada"), or empty.
    const std::string& RaceName() const { return raceName_; }
    void StopRace();

protected:
    void OnUpdate() override;

private:
    void SendQueued();
    void AskVerdicts();
    void Fetched(int level, bool easy, bool top, int status, const std::string& body);

    Board board_;
    std::set<std::string> sending_;
    // Sent and stored by the service, verdict still to come: the run's id and its board.
    struct Awaited {
        std::string id;
        int level = 0;
        bool easy = false;
    };
    std::vector<Awaited> awaited_;
    bool asking_ = false;
    double nextSend_ = 0;
    double nextAsk_ = 0;
    int failures_ = 0;
    std::vector<int> records_;
    int recordsFirst_ = 0;
    int recordsVersion_ = 0;
    std::optional<GhostRun> race_;
    int raceLevel_ = 0;
    std::string raceName_;
    SharedLevels shared_;
};
