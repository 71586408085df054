#include "editor/MadeLevelPlay.h"

#include "core/Gamemanager.h"
#include "editor/MadeLevelTemplate.h"
#include "editor/WorldDress.h"
#include "engine/Engine.h"
#include "text/Localization.h"
#include "templates/TemplateLibrary.h"

bool MadeLevelPlay::Install(const MadeLevel& level, int number, std::string& error, int from) {
    ov::TemplateLibrary& templates = ov::Engine::Get().templates();
    const WorldDress dress = WorldDress::ForWorld(level.world, templates.AssetsDir());
    // The HUD calls a level by its name; one never named is called as "My levels" calls it, not
    // by the number it is played under.
    MadeLevel named = level;
    if (named.name.empty()) {
        ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
        named.name = loc ? loc->GetText("EditorUntitled") : "";
    }
    return templates.AddFromText(Gamemanager::LevelResourcePath(number), MadeLevelTemplate::Write(named, dress, from),
                                 error);
}
