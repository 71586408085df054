// Driver commands that speak in the game's own terms (levels), added when the application starts.
#include <string>

#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "app/Application.h"
#include "app/Driver.h"
#include "app/Engine.h"
#include "screens/UIManager.h"

namespace {

ov::Driver::Reply LoadCommand(const std::string& args) {
    char* end = nullptr;
    const long level = std::strtol(args.c_str(), &end, 10);
    if (args.empty() || *end != '\0' || level < 1 || level > GameDefine::MaxLevel)
        return ov::Driver::Reply::Fail("load takes a level number from 1 to " + std::to_string(GameDefine::MaxLevel));
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return ov::Driver::Reply::Fail("no game manager in the scene");
    // The same steps as a click on an open level of the level screen.
    gm->SetCurrentLevel(static_cast<int>(level));
    gm->LoadLevel();
    if (UIManager* ui = gm->UIManagerComp.Get()) {
        ui->CloseUILevelChoose();
        ui->CloseUILevelChooseDetail();
        ui->CloseUIMain();
    }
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
