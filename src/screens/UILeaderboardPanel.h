#pragma once
// The leaderboard beside the level complete panel: the top runs of the level and kind just
// flown, the player's row and rank, what became of the run just sent, and the ghosts to race
// (the record's, and the run's just above the player's). Without a leaderboard service it stays
// hidden and the screen is as it always was.
#include <string>
#include <vector>

#include "core/LeaderboardManager.h"
#include "scene/Component.h"
#include "scene/GameObject.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"

namespace ov {
class Button;
class Text;
}  // namespace ov

class UILeaderboardPanel : public ov::Component {
    OV_COMPONENT(UILeaderboardPanel)
public:
    /// The leaderboard's own panel.
    ov::Handle<ov::GameObject> boardRoot;
    /// The screen's main panel, moved aside to make room.
    ov::Handle<ov::GameObject> mainPanel;
    float mainPanelShift = -185;
    ov::Handle<ov::Text> kindTxt;
    /// One entry a row, top to bottom.
    std::vector<ov::Handle<ov::Text>> rankTxts;
    std::vector<ov::Handle<ov::Text>> nameTxts;
    std::vector<ov::Handle<ov::Text>> timeTxts;
    ov::Handle<ov::Text> statusTxt;
    ov::Handle<ov::Button> raceRecordBtn;
    ov::Handle<ov::Button> raceAboveBtn;
    /// Opens the leaderboard settings while the player does not take part.
    ov::Handle<ov::Button> joinBtn;

    void OnRaceRecordClick();
    void OnRaceAboveClick();
    void OnJoinClick();

    /// The rows shown for a board in SLOTS rows: its fastest runs, and the player's row when it
    /// is lower, after a gap row (rank 0) when it does not follow them.
    struct Line {
        long long rank = 0;
        std::string name;
        int ticks = 0;
        bool mine = false;
    };
    static std::vector<Line> Lines(const std::vector<LeaderboardManager::Row>& top,
                                   const std::vector<LeaderboardManager::Row>& around, size_t slots);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Show();
    std::string shown_;
};
