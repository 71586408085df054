/*
 * Shows the leaderboard of the current level and offers races against runs on it. OnStart either
 * switches the panel off or asks the leaderboard manager for the board. After that each update
 * calls Show, which reads the manager's current board, lets Lines choose the rows and rewrites the
 * labels when the content has changed. Results that arrive later therefore need no callback here:
 * the next update picks them up.
 */
#include "screens/UILeaderboardPanel.h"

#include <algorithm>

#include "core/BuffManager.h"
#include "core/Gamemanager.h"
#include "core/OVUtility.h"
#include "engine/Engine.h"
#include "net/WebRequests.h"
#include "screens/UIManager.h"
#include "text/Localization.h"
#include "templates/TypeRegistry.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

// Null without a game manager or a leaderboard component, so callers have to check.
LeaderboardManager* Board() {
    Gamemanager* gm = Gamemanager::Instance();
    return gm ? gm->LeaderboardManagerComp.Get() : nullptr;
}

std::string Phrase(const char* key) {
    ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
    return loc ? loc->GetText(key) : std::string();
}

// The screen's ink, and the player's own rows in the kit's pink.
constexpr ov::Color kInk{0x2A / 255.0f, 0x23 / 255.0f, 0x50 / 255.0f, 1};
constexpr ov::Color kMine{0xD8 / 255.0f, 0x33 / 255.0f, 0x6E / 255.0f, 1};

// Without a colour the label keeps its own, as the kind and status labels do.
void Set(const ov::Handle<ov::Text>& label, const std::string& text, const ov::Color* color = nullptr) {
    ov::Text* t = label.Get();
    if (!t) return;
    t->text = text;
    if (color) t->color = *color;
}

}  // namespace

// Chooses the rows for the given number of slots. A player ranked within the slots, or not found
// in `around`, gets the top rows alone. With 8 slots and rank 12, the result is the top 6, a gap
// and the player's row, 8 in all. A player below the slots needs at least two of them, as slots -
// 2 is unsigned.
std::vector<UILeaderboardPanel::Line> UILeaderboardPanel::Lines(const std::vector<LeaderboardManager::Row>& top,
                                                                const std::vector<LeaderboardManager::Row>& around,
                                                                size_t slots) {
    std::vector<Line> lines;
    const auto mine =
        std::find_if(around.begin(), around.end(), [](const LeaderboardManager::Row& r) { return r.mine; });
    // 0 stands for a player without a row; it is never greater than the slots, so `mine` is not
    // read below in that case.
    const long long myRank = mine != around.end() ? mine->rank : 0;
    // Below the rows, the player's row takes the last slot and a gap row the one before it, so
    // that no rank is ever skipped without the gap showing.
    const bool below = myRank > static_cast<long long>(slots);
    const size_t tops = below ? slots - 2 : slots;
    // A top row is marked as the player's by its rank, not by its own flag.
    for (size_t i = 0; i < top.size() && lines.size() < tops; ++i)
        lines.push_back({top[i].rank, top[i].name, top[i].ticks, top[i].rank == myRank});
    if (below) {
        // The empty line is the gap: Show takes a row of rank 0 as one and writes dots.
        if (myRank > static_cast<long long>(lines.size()) + 1) lines.push_back({});
        lines.push_back({mine->rank, mine->name, mine->ticks, true});
    }
    return lines;
}

void UILeaderboardPanel::OnStart() {
    ov::WebRequests* net = ov::Engine::Get().Find<ov::WebRequests>();
    Gamemanager* gm = Gamemanager::Instance();
    LeaderboardManager* board = Board();
    // Without network, managers or a board for this level, the board is hidden and the component
    // disabled. This comes before the shift below, so the main panel then keeps its place.
    if (!net || !net->Enabled() || !gm || !board || !LeaderboardManager::HasBoard(gm->currentLevel)) {
        if (ov::GameObject* root = boardRoot.Get()) root->SetActive(false);
        SetEnabled(false);
        return;
    }
    // Makes room for the board. The shift is added to the present position, so running it twice
    // would move the panel twice as far.
    if (ov::GameObject* panel = mainPanel.Get())
        if (auto* rect = panel->GetComponent<ov::RectTransform>()) rect->anchoredPosition.x += mainPanelShift;
    const BuffManager* buffs = gm->BuffManagerComp.Get();
    // Read once, at the start: runs with the defense buff have a board of their own, and a later
    // change of the flag does not switch boards.
    const bool easy = buffs && buffs->UsingDefenseBuff;
    Set(kindTxt, Phrase(easy ? "BoardKindEasy" : "BoardKindNormal"));
    board->ShowBoard(gm->currentLevel, easy);
    if (ov::Button* b = raceRecordBtn.Get()) b->onClick.AddListener([this] { OnRaceRecordClick(); });
    if (ov::Button* b = raceAboveBtn.Get()) b->onClick.AddListener([this] { OnRaceAboveClick(); });
    Show();
}

void UILeaderboardPanel::OnUpdate() { Show(); }

void UILeaderboardPanel::Show() {
    const LeaderboardManager* board = Board();
    if (!board) return;
    const LeaderboardManager::Board& b = board->CurrentBoard();
    const std::vector<Line> lines = Lines(b.top, b.around, rankTxts.size());
    // What the rows and the status say, in one text: the labels change only when it does.
    std::string state = std::to_string(static_cast<int>(b.state)) + "|" + b.verdict + b.verdictDetail + "|" +
                        std::to_string(b.recordRun) + "|" + std::to_string(b.runAbove) + "|" +
                        (LeaderboardManager::TakingPart() ? "1" : "0");
    for (const Line& l : lines) state += "|" + std::to_string(l.rank) + l.name + std::to_string(l.ticks);
    // Show runs on each update, and this test keeps it from rewriting the same labels every time.
    // Anything new that the code below displays has to go into the text above as well, or a change
    // in it alone would not appear.
    if (state == shown_) return;
    shown_ = state;

    // Goes over the labels, not the lines, so that slots without a line are emptied and no row of
    // earlier content lingers. The name and time lists are read with the same index and must be at
    // least as long as the rank list.
    for (size_t i = 0; i < rankTxts.size(); ++i) {
        const bool has = i < lines.size();
        const Line line = has ? lines[i] : Line{};
        const ov::Color* color = line.mine ? &kMine : &kInk;
        const bool gap = has && line.rank == 0;
        Set(rankTxts[i], has && !gap ? std::to_string(line.rank) : "", color);
        Set(nameTxts[i], gap ? "..." : line.name, color);
        Set(timeTxts[i], has && !gap ? OVUtility::FormatTime(line.ticks) : "", color);
    }
    std::string status;
    if (b.state == LeaderboardManager::Board::State::Offline)
        status = Phrase("BoardOffline");
    else if (b.state == LeaderboardManager::Board::State::Loading)
        status = Phrase("BoardLoading");
    else if (b.top.empty())
        status = Phrase("BoardEmpty");
    // A verdict replaces the message chosen from the board's state, so it shows even while the
    // board is loading or offline.
    if (!b.verdict.empty())
        status = Phrase(b.verdict.c_str()) + (b.verdictDetail.empty() ? "" : ": " + b.verdictDetail);
    // The hint to join comes last and only fills a status that is still empty.
    if (status.empty() && !LeaderboardManager::TakingPart()) status = Phrase("BoardJoinHint");
    Set(statusTxt, status);
    if (ov::Button* btn = raceRecordBtn.Get()) btn->gameObject().SetActive(b.recordRun != 0);
    // Run 0 means there is none to race. The button also hides when the run above is the record
    // itself, which the other button already offers: runs 7 and 7 show one button, record 7 and
    // run above 9 show both.
    if (ov::Button* btn = raceAboveBtn.Get()) btn->gameObject().SetActive(b.runAbove != 0 && b.runAbove != b.recordRun);
    if (ov::Button* btn = joinBtn.Get()) btn->gameObject().SetActive(!LeaderboardManager::TakingPart());
}

void UILeaderboardPanel::OnRaceRecordClick() {
    // The run is read at the click, so the race is against the record the board holds at that
    // moment.
    if (LeaderboardManager* board = Board()) board->Race(board->CurrentBoard().recordRun);
}

void UILeaderboardPanel::OnRaceAboveClick() {
    if (LeaderboardManager* board = Board()) board->Race(board->CurrentBoard().runAbove);
}

// Only opens the settings. Taking part is in the text that Show compares, so once the player has
// joined there, the next update hides this button.
void UILeaderboardPanel::OnJoinClick() {
    if (Gamemanager* gm = Gamemanager::Instance())
        if (UIManager* ui = gm->UIManagerComp.Get()) ui->ShowUIBoardSetting();
}

OV_REGISTER_COMPONENT(UILeaderboardPanel, [](ov::TypeBuilder<UILeaderboardPanel>& t) {
    t.Field("boardRoot", &UILeaderboardPanel::boardRoot)
        .Field("mainPanel", &UILeaderboardPanel::mainPanel)
        .Field("mainPanelShift", &UILeaderboardPanel::mainPanelShift)
        .Field("kindTxt", &UILeaderboardPanel::kindTxt)
        .Field("rankTxts", &UILeaderboardPanel::rankTxts)
        .Field("nameTxts", &UILeaderboardPanel::nameTxts)
        .Field("timeTxts", &UILeaderboardPanel::timeTxts)
        .Field("statusTxt", &UILeaderboardPanel::statusTxt)
        .Field("raceRecordBtn", &UILeaderboardPanel::raceRecordBtn)
        .Field("raceAboveBtn", &UILeaderboardPanel::raceAboveBtn)
        .Field("joinBtn", &UILeaderboardPanel::joinBtn);
    t.Method("OnRaceRecordClick", &UILeaderboardPanel::OnRaceRecordClick)
        .Method("OnRaceAboveClick", &UILeaderboardPanel::OnRaceAboveClick)
        .Method("OnJoinClick", &UILeaderboardPanel::OnJoinClick);
});
