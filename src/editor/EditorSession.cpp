/*
 * Owns the single editing session and takes its level from the table to the store and into play.
 * Restart destroys the session in the slot, so a reference from Current must not be held across
 * it. Keep and Fly write the id from the store back to storedId, so that later saves pass the same
 * one.
 */
#include "editor/EditorSession.h"

#include <algorithm>
#include <memory>

#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "core/LeaderboardManager.h"
#include "editor/MadeLevelCode.h"
#include "editor/MadeLevelPlay.h"
#include "editor/MadeLevelStore.h"
#include "engine/Engine.h"

namespace {
std::unique_ptr<EditorSession>& Slot() {
    static std::unique_ptr<EditorSession> session = std::make_unique<EditorSession>();
    return session;
}
}  // namespace

EditorSession& EditorSession::Current() { return *Slot(); }

void EditorSession::Restart() { Slot() = std::make_unique<EditorSession>(); }

void EditorSession::Begin(MadeLevel level, int id) {
    editor.History().Reset(std::move(level));
    storedId = id;
    section = 1;
}

int EditorSession::Section() {
    // With 3 sections left, a view of 5 becomes 3. The level must have at least one section, since
    // clamp is undefined when its upper bound is below 1.
    section = std::clamp(section, 1, static_cast<int>(editor.Level().sections.size()));
    return section;
}

bool EditorSession::Keep() {
    if (storedId == 0 && editor.Level() == MadeLevel::New(editor.Level().world)) return true;
    const int id = MadeLevelStore(ov::Engine::Get().prefs()).Save(editor.Level(), storedId);
    if (id == 0) return false;
    storedId = id;
    return true;
}

std::string EditorSession::Fly(int from) {
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return "no game manager in the scene";
    if (gm->levelGo) return "a level is up; fly works from the menus (go home first)";
    const MadeLevel& level = editor.Level();
    if (from < 1 || from > static_cast<int>(level.sections.size())) return "there is no such section";
    // Checked before the save, so a flight refused here stores nothing.
    if (const auto problems = level.Problems(); !problems.empty()) return problems.front().message;
    ov::Engine& engine = ov::Engine::Get();
    MadeLevelStore store(engine.prefs());
    const int id = store.Save(level, storedId);
    if (id == 0) return "the list of made levels is full";
    storedId = id;
    const int number = from == 1 ? GameDefine::MadeLevelBase + storedId : GameDefine::MadeTrialLevel;
    std::string error;
    // The level must be installed under its number before that number is played. A failure here
    // comes after the save, so the level stays stored.
    if (!MadeLevelPlay::Install(level, number, error, from)) return error;
    // A whole flight to the door is kept with the code flown, for publishing.
    if (LeaderboardManager* board = gm->LeaderboardManagerComp.Get(); board && from == 1)
        board->Shared().Flying(number, MadeLevelCode::Encode(level), static_cast<int>(level.sections.size()));
    gm->PlayLevelFromMenus(number);
    return {};
}
