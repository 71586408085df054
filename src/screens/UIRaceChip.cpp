/*
 * Decides once, at start, whether the chip stays: it looks up the race ghost for the current
 * level, then either hides its object or fills in the label.
 */
#include "screens/UIRaceChip.h"

#include "core/Gamemanager.h"
#include "core/LeaderboardManager.h"
#include "core/OVUtility.h"
#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "templates/TypeRegistry.h"
#include "text/Localization.h"
#include "ui/Text.h"

void UIRaceChip::OnStart() {
    const Gamemanager* gm = Gamemanager::Instance();
    const LeaderboardManager* board = gm ? gm->LeaderboardManagerComp.Get() : nullptr;
    const GhostRun* race = board ? board->RaceGhost(gm->currentLevel) : nullptr;
    // Also true without a game manager or leaderboard, so the code below may use board unchecked.
    if (!race) {
        gameObject().SetActive(false);
        return;
    }
    // Without localization the prefix is empty, but the name and time are still shown.
    ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
    // The name is the one its player chose; the service checked it against the same rule.
    if (ov::Text* t = label.Get())
        t->text = (loc ? loc->GetText("BoardRacing") : std::string()) + " " + board->RaceName() + "  " +
                  OVUtility::FormatTime(race->ticks);
}

OV_REGISTER_COMPONENT(UIRaceChip, [](ov::TypeBuilder<UIRaceChip>& t) { t.Field("label", &UIRaceChip::label); });
