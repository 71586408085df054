/*
 * Shows pages of published levels and starts the one chosen. The listing lives in the leaderboard
 * manager's Shared() object and is answered later: Ask sends a request and redraws, and OnUpdate
 * redraws when the listing's version differs from the one last drawn. Fill copies what it shows
 * into rows_, so a click plays the level its row displays. From there PlayShared fetches the code,
 * and Played decodes, checks, installs and starts it.
 */
#include "editor/UISharedLevels.h"

#include <cstdint>
#include <string>

#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "core/LeaderboardManager.h"
#include "core/OVUtility.h"
#include "editor/MadeLevelCheck.h"
#include "editor/MadeLevelCode.h"
#include "editor/MadeLevelPlay.h"
#include "engine/Engine.h"
#include "net/WebRequests.h"
#include "scene/GameObject.h"
#include "screens/PopUpTipsManager.h"
#include "screens/UIManager.h"
#include "templates/TypeRegistry.h"
#include "text/Localization.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {

// These three look the managers up on each use and keep no pointer. The last two give null if the
// game manager or the part asked for is missing, so callers test them.
Gamemanager* Game() { return Gamemanager::Instance(); }
UIManager* Screens() { return Game() ? Game()->UIManagerComp.Get() : nullptr; }
LeaderboardManager* Board() { return Game() ? Game()->LeaderboardManagerComp.Get() : nullptr; }

std::string Phrase(const char* key) {
    ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
    std::string text = loc ? loc->GetText(key) : std::string();
    return text.empty() ? key : text;
}

void Toast(const char* key) {
    if (PopUpTipsManager* tips = Game() ? Game()->PopUpTipsManagerComp.Get() : nullptr)
        tips->ShowPopUpTips(Phrase(key));
}

void SetText(ov::GameObject* parent, const std::string& path, const std::string& text) {
    ov::GameObject* o = parent ? parent->FindPath(path) : nullptr;
    if (ov::Text* t = o ? o->GetComponent<ov::Text>() : nullptr) t->text = text;
}

/// Plays CODE as the published level ID; whether CODE is a level (to be kept).
bool Played(long long id, const std::string& code) {
    Gamemanager* gm = Game();
    LeaderboardManager* board = Board();
    if (!gm || !board) return false;
    // A code from the service is read and checked as a pasted one is.
    std::string error;
    // An empty code counts as no level and ends in the same message as one that does not decode.
    // The fairness check is strict here: one problem is enough to refuse, whereas the editor's
    // import merely reports it.
    const std::optional<MadeLevel> level = code.empty() ? std::nullopt : MadeLevelCode::Decode(code, error);
    if (!level || !MadeLevelCheck::Problems(*level).empty()) {
        Toast("SharedCannotPlay");
        return false;
    }
    // The answer is true although nothing is started: it says whether the code is worth keeping,
    // and the code has passed its checks by now.
    if (gm->levelGo) return true;  // a level came up while it was fetched
    // The base moves published ids into a number range of their own. The sum fits an int because
    // PlayShared has already bounded the id.
    const int number = static_cast<int>(GameDefine::SharedLevelBase + id);
    // The level must be installed under its number first, since PlayLevelFromMenus is given the
    // number and nothing else.
    if (!MadeLevelPlay::Install(*level, number, error)) {
        Toast("SharedCannotPlay");
        return false;
    }
    // Shared() learns the number, code and section count, and that the way back leads to the list,
    // before the level starts.
    board->Shared().Flying(number, code, static_cast<int>(level->sections.size()));
    board->Shared().backToList = true;
    gm->PlayLevelFromMenus(number);
    if (UIManager* ui = Screens()) ui->CloseUISharedLevels();
    return true;
}

}  // namespace

void UISharedLevels::PlayShared(long long id) {
    LeaderboardManager* board = Board();
    // The base is subtracted from the limit rather than added to the id, so the test itself cannot
    // overflow. With a base of 1000, for example, the largest id let through would be 2147482647.
    if (!board || id <= 0 || id > static_cast<long long>(INT32_MAX) - GameDefine::SharedLevelBase) return;
    // The callback captures the id alone and no screen, so it does not depend on the list still
    // being open when the code arrives.
    board->Shared().Fetch(id, [id](const std::string& code) { return Played(id, code); });
}

void UISharedLevels::OnStart() {
    ov::Handle<UISharedLevels> self(this);
    for (int row = 0; row < kRows; ++row) {
        ov::GameObject* b = gameObject().FindPath("Row" + std::to_string(row) + "/Play");
        if (ov::Button* button = b ? b->GetComponent<ov::Button>() : nullptr)
            button->onClick.AddListener([self, row] {
                if (UISharedLevels* list = self.Get()) list->Play(row);
            });
    }
    // Back from a level played from it, the list shows the same page, with counts read again.
    if (LeaderboardManager* board = Board())
        Ask(board->Shared().CurrentListing().mostPlayed, board->Shared().CurrentListing().page);
}

void UISharedLevels::OnUpdate() {
    LeaderboardManager* board = Board();
    // An answer is noticed by its version number. Fill records the version it draws, so each one
    // is drawn once and not on every update.
    if (board && board->Shared().ListingVersion() != shownVersion_) Fill();
}

void UISharedLevels::Ask(bool mostPlayed, int page) {
    // The redraw below shows the listing as it stands right after the request; the answer is drawn
    // later, from OnUpdate.
    if (LeaderboardManager* board = Board()) board->Shared().List(mostPlayed, page);
    Fill();
}

void UISharedLevels::Fill() {
    LeaderboardManager* board = Board();
    if (!board) return;
    const SharedLevels::Listing& listing = board->Shared().CurrentListing();
    shownVersion_ = board->Shared().ListingVersion();
    using State = SharedLevels::Listing::State;
    // Rows come from the listing when it is ready and from the kept copies when it is offline. In
    // any other state they stay empty, so all rows are hidden and a click finds nothing to play.
    rows_.clear();
    keptRows_ = listing.state == State::Offline;
    if (listing.state == State::Ready) rows_ = listing.levels;
    if (keptRows_) {
        for (long long id : SharedLevels::KeptIds()) {
            std::string error;
            const std::optional<MadeLevel> level = MadeLevelCode::Decode(SharedLevels::Kept(id), error);
            // A kept code that does not decode is skipped and does not use up one of the rows.
            if (!level) continue;
            SharedLevels::Listed kept;
            // A code yields the name and the world here. Creator, plays and best time keep their
            // defaults, which is why rows of kept levels leave those figures out.
            kept.id = id;
            kept.name = level->name;
            kept.world = level->world;
            rows_.push_back(std::move(kept));
            if (static_cast<int>(rows_.size()) == kRows) break;
        }
    }
    for (int row = 0; row < kRows; ++row) {
        ov::GameObject* r = gameObject().FindChild("Row" + std::to_string(row));
        if (!r) continue;
        const bool shown = row < static_cast<int>(rows_.size());
        r->SetActive(shown);
        if (!shown) continue;
        const SharedLevels::Listed& l = rows_[static_cast<size_t>(row)];
        const std::string world = Phrase("EditorWorld") + " " + std::to_string(l.world);
        SetText(
            r, "Label",
            keptRows_ ? l.name + "   " + world : l.name + "   " + Phrase("SharedBy") + " " + l.creator + "   " + world);
        // A best of 0 means no time yet and gets a phrase in its place.
        SetText(r, "Figures",
                keptRows_ ? std::string()
                          : Phrase("SharedPlays") + " " + std::to_string(l.plays) + "   " + Phrase("SharedBest") + " " +
                                (l.best > 0 ? OVUtility::FormatTime(l.best) : Phrase("SharedNoTime")));
    }
    const ov::WebRequests* net = ov::Engine::Get().Find<ov::WebRequests>();
    const char* status = nullptr;
    // The first match wins, so a disabled network hides the listing's own state. Offline with kept
    // levels matches none of the branches and shows no status; the order line below tells of it
    // instead.
    if (!net || !net->Enabled())
        status = "SharedNoService";
    else if (listing.state == State::Offline && rows_.empty())
        status = "SharedOffline";
    else if (listing.state == State::Loading)
        status = "SharedLoading";
    else if (listing.state == State::Ready && listing.levels.empty())
        status = "SharedEmpty";
    if (ov::GameObject* s = gameObject().FindChild("Status")) {
        s->SetActive(status != nullptr);
        if (status) SetText(&gameObject(), "Status", Phrase(status));
    }
    SetText(&gameObject(), "Order",
            Phrase(keptRows_            ? "SharedOfflineKept"
                   : listing.mostPlayed ? "SharedMostPlayedFirst"
                                        : "SharedNewestFirst"));
    // Paging is off for kept levels, as no more than the first kRows of them were gathered.
    if (ov::GameObject* prev = gameObject().FindChild("Prev")) prev->SetActive(!keptRows_ && listing.page > 0);
    if (ov::GameObject* next = gameObject().FindChild("Next")) next->SetActive(!keptRows_ && listing.more);
}

void UISharedLevels::OnBack() {
    if (UIManager* ui = Screens()) {
        ui->ShowUIMadeLevels();
        ui->CloseUISharedLevels();
    }
}

// A change of order starts at page 0, because a page number from one order points at other levels
// in the next.
void UISharedLevels::OnNewest() { Ask(false, 0); }
void UISharedLevels::OnMostPlayed() { Ask(true, 0); }

void UISharedLevels::OnPrev() {
    // Fill hides this button on page 0, which keeps the page asked for from going below zero.
    if (LeaderboardManager* board = Board())
        Ask(board->Shared().CurrentListing().mostPlayed, board->Shared().CurrentListing().page - 1);
}

void UISharedLevels::OnNext() {
    if (LeaderboardManager* board = Board())
        Ask(board->Shared().CurrentListing().mostPlayed, board->Shared().CurrentListing().page + 1);
}

void UISharedLevels::Play(int row) {
    // The row is checked against rows_ and not kRows, since a page may be shorter than the screen.
    if (row >= 0 && row < static_cast<int>(rows_.size())) PlayShared(rows_[static_cast<size_t>(row)].id);
}

OV_REGISTER_COMPONENT(UISharedLevels, [](ov::TypeBuilder<UISharedLevels>& t) {
    t.Method("OnBack", &UISharedLevels::OnBack)
        .Method("OnNewest", &UISharedLevels::OnNewest)
        .Method("OnMostPlayed", &UISharedLevels::OnMostPlayed)
        .Method("OnPrev", &UISharedLevels::OnPrev)
        .Method("OnNext", &UISharedLevels::OnNext);
});
