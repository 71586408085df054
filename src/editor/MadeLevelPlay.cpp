#include "editor/MadeLevelPlay.h"

#include "core/Gamemanager.h"
#include "editor/MadeLevelTemplate.h"
#include "editor/WorldDress.h"
#include "engine/Engine.h"
#include "templates/TemplateLibrary.h"

bool MadeLevelPlay::Install(const MadeLevel& level, int number, std::string& error, int from) {
    ov::TemplateLibrary& templates = ov::Engine::Get().templates();
    const WorldDress dress = WorldDress::ForWorld(level.world, templates.AssetsDir());
    return templates.AddFromText(Gamemanager::LevelResourcePath(number), MadeLevelTemplate::Write(level, dress, from),
                                 error);
}
