// Driver commands that speak in the game's own terms (levels), added when the application starts.
#include <string>

#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "app/Application.h"
#include "engine/Driver.h"
#include "engine/Engine.h"

namespace {

ov::Driver::Reply LoadCommand(const std::string& args) {
    long long level = 0;
    if (!ov::Driver::ParseWhole(args, 1, GameDefine::MaxLevel, level))
        return ov::Driver::Reply::Fail(ov::Driver::WholeError("load", 1, GameDefine::MaxLevel, args));
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return ov::Driver::Reply::Fail("no game manager in the scene");
    // The level screen that this stands for is never shown while a level is up; loading over one
    // would leave two levels and two players in the scene.
    if (gm->levelGo)
        return ov::Driver::Reply::Fail("level " + std::to_string(gm->currentLevel) +
                                       " is up; load works from the menus (go home first)");
    gm->PlayLevelFromMenus(static_cast<int>(level));
    return ov::Driver::Reply::Ok("\"level\":" + std::to_string(level));
}

const bool registered = [] {
    ov::Application::AddStartupHook([](ov::Application& app) {
        app.driver().Register("load", [&app](const std::string& args) {
            // The game manager shows the home screen at its first update; a level loaded before
            // that would end up beneath it.
            if (app.engine().time().frameCount == 0) app.driver().AdvanceFrames(1);
            return LoadCommand(args);
        });
    });
    return true;
}();

}  // namespace
