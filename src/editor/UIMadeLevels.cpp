/*
 * Lists the stored levels a page at a time, and creates, opens or deletes them. Fill is the
 * centre: it reads the ids from the store, brings the page start into range and redraws the rows,
 * while paging and deleting change something and then call it. A click on a row finds its level as
 * first + row in ids_, so both must stay as the last Fill left them. Opening goes through Edit,
 * which hands the level to the shared EditorSession before the screens change.
 */
#include "editor/UIMadeLevels.h"

#include <algorithm>
#include <optional>

#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "core/OVUtility.h"
#include "editor/EditorSession.h"
#include "editor/MadeLevelCode.h"
#include "editor/MadeLevelProofs.h"
#include "editor/MadeLevelStore.h"
#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "screens/UIManager.h"
#include "templates/TypeRegistry.h"
#include "text/Localization.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {

// Null when the game manager or its UI manager is not there, so each caller tests the result
// before using it.
UIManager* Screens() {
    Gamemanager* gm = Gamemanager::Instance();
    return gm ? gm->UIManagerComp.Get() : nullptr;
}

std::string Phrase(const char* key) {
    ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
    std::string text = loc ? loc->GetText(key) : std::string();
    return text.empty() ? key : text;
}

/// Opens the editor on LEVEL, stored under ID (0: not yet stored), in place of this list.
void Edit(MadeLevel level, int id) {
    // The session begins before the editor screen is shown, so that the screen finds this level in
    // it.
    EditorSession::Current().Begin(std::move(level), id);
    if (UIManager* ui = Screens()) {
        ui->ShowUIEditor();
        ui->CloseUIMadeLevels();
    }
}

}  // namespace

void UIMadeLevels::OnStart() {
    ov::Handle<UIMadeLevels> self(this);
    for (int row = 0; row < kRows; ++row) {
        for (const char* what : {"Open", "Delete"}) {
            ov::GameObject* b = gameObject().FindPath("Row" + std::to_string(row) + "/" + what);
            ov::Button* button = b ? b->GetComponent<ov::Button>() : nullptr;
            if (!button) continue;
            // The two names differ in their first letter, which is enough to tell which action
            // this button gets.
            const bool open = what[0] == 'O';
            button->onClick.AddListener([self, row, open] {
                if (UIMadeLevels* list = self.Get()) open ? list->Open(row) : list->Delete(row);
            });
        }
    }
    Fill();
}

void UIMadeLevels::Fill() {
    MadeLevelStore store(ov::Engine::Get().prefs());
    ids_ = store.Ids();
    // Newest first: the level just made is the one a creator comes back for.
    std::reverse(ids_.begin(), ids_.end());
    const int count = static_cast<int>(ids_.size());
    // Brings first back to a page that exists. With 13 levels and 6 rows the last page starts at
    // 12 / 6 * 6 = 12; delete one and it starts at 11 / 6 * 6 = 6. With no levels, -1 / 6 rounds
    // toward zero and gives 0.
    first = std::clamp(first, 0, std::max(0, (count - 1) / kRows * kRows));
    for (int row = 0; row < kRows; ++row) {
        ov::GameObject* r = gameObject().FindChild("Row" + std::to_string(row));
        if (!r) continue;
        const int index = first + row;
        // A row past the end, or one whose level does not load, is hidden. The rows after it do
        // not move up, so first + row still names the right id.
        std::optional<MadeLevel> level = index < count ? store.Load(ids_[static_cast<size_t>(index)]) : std::nullopt;
        r->SetActive(level.has_value());
        if (!level) continue;
        const std::string name = level->name.empty() ? Phrase("EditorUntitled") : level->name;
        // How far the player got with it, as the level screen shows it for the shipped levels.
        const int number = GameDefine::MadeLevelBase + ids_[static_cast<size_t>(index)];
        std::string flown;
        // A best time wins over the furthest point reached; a level with neither gets no extra
        // text.
        if (const int record = OVUtility::GetRecord(number); record > 0)
            flown = "   " + Phrase("EditorBest") + " " + OVUtility::FormatTime(record);
        else if (const int furthest = OVUtility::GetFurthest(number); furthest > 0)
            flown = "   " + Phrase("EditorFurthest") + " " + std::to_string(furthest) + "%";
        // The published mark is asked for with both the id and the code of the level as it was
        // just loaded, so the answer depends on its present content and not on the id alone.
        if (ov::GameObject* l = r->FindChild("Label"))
            if (ov::Text* t = l->GetComponent<ov::Text>())
                t->text = name + "   " + Phrase("EditorWorld") + " " + std::to_string(level->world) + "   " +
                          Phrase("EditorSections") + " " + std::to_string(level->sections.size()) + flown +
                          (MadeLevelProofs(ov::Engine::Get().prefs())
                                   .Published(ids_[static_cast<size_t>(index)], MadeLevelCode::Encode(*level))
                               ? "   " + Phrase("EditorPublishedMark")
                               : "");
    }
    // This goes by the number of stored ids, not by the rows that loaded.
    if (ov::GameObject* empty = gameObject().FindChild("Empty")) empty->SetActive(count == 0);
    if (ov::GameObject* prev = gameObject().FindChild("Prev")) prev->SetActive(first > 0);
    // With 12 levels the second page has first = 6, and 6 + 6 < 12 is false, so Next goes away on
    // a last page that is exactly full.
    if (ov::GameObject* next = gameObject().FindChild("Next")) next->SetActive(first + kRows < count);
}

void UIMadeLevels::OnBack() {
    if (UIManager* ui = Screens()) {
        ui->ShowUIMain();
        ui->CloseUIMadeLevels();
    }
}

// The id 0 marks the new level as having no stored entry yet.
void UIMadeLevels::OnNew() { Edit(MadeLevel::New(1), 0); }

void UIMadeLevels::OnShared() {
    if (UIManager* ui = Screens()) {
        ui->ShowUISharedLevels();
        ui->CloseUIMadeLevels();
    }
}

void UIMadeLevels::OnPrev() {
    // This may leave the valid range, as it may in OnNext; Fill clamps it before it is used as an
    // index.
    first -= kRows;
    Fill();
}

void UIMadeLevels::OnNext() {
    first += kRows;
    Fill();
}

void UIMadeLevels::Open(int row) {
    // A negative sum turns into a huge size_t, so the one comparison below refuses both ends.
    // Delete relies on the same.
    const size_t index = static_cast<size_t>(first + row);
    if (index >= ids_.size()) return;
    std::optional<MadeLevel> level = MadeLevelStore(ov::Engine::Get().prefs()).Load(ids_[index]);
    if (level) Edit(std::move(*level), ids_[index]);
}

void UIMadeLevels::Delete(int row) {
    const size_t index = static_cast<size_t>(first + row);
    if (index >= ids_.size()) return;
    MadeLevelStore(ov::Engine::Get().prefs()).Remove(ids_[index]);
    EditorSession& session = EditorSession::Current();
    // If the level being edited is the one removed, the session must forget its id, or it would go
    // on naming an entry that is gone. This has to happen before Fill, which replaces ids_.
    if (session.storedId == ids_[index]) session.storedId = 0;
    Fill();
}

OV_REGISTER_COMPONENT(UIMadeLevels, [](ov::TypeBuilder<UIMadeLevels>& t) {
    t.Field("first", &UIMadeLevels::first)
        .Method("OnBack", &UIMadeLevels::OnBack)
        .Method("OnNew", &UIMadeLevels::OnNew)
        .Method("OnShared", &UIMadeLevels::OnShared)
        .Method("OnPrev", &UIMadeLevels::OnPrev)
        .Method("OnNext", &UIMadeLevels::OnNext);
});
