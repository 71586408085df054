#pragma once
// The whole game as a benchmark runs it: headless on the source tree's assets, in a fresh data
// folder that goes again at the end, with the dummy audio driver and a quiet log. RUN is called
// once the game's scene has loaded; what it returns is the process status.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <cstdio>

#include "app/Application.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "base/Log.h"
#include "core/Gamemanager.h"
#include "physics/Rigidbody2D.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

inline int RunBenchGame(const std::string& name, const std::function<int(ov::Application&)>& run, int width = 1280,
                        int height = 720) {
    std::string dir = "/tmp/" + name + "_XXXXXX";
    if (!mkdtemp(dir.data())) return 1;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ov::Log::SetQuiet(true);
    ov::AppOptions options;
    options.headless = true;
    options.dataDir = dir;
    options.assetsDir = ov::AppOptions::DefaultAssetsDir();
    options.width = width;
    options.height = height;
    int status = 0;
    ov::Application::AddStartupHook([&](ov::Application& app) {
        status = run(app);
        app.engine().Quit();
    });
    {
        ov::Application app(options);
        app.Run();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return status;
}

/// One driver command; a refused one is told on stderr under NAME. Whether it was taken.
inline bool BenchExec(ov::Application& app, const char* name, const std::string& line) {
    const std::string answer = app.driver().Execute(line);
    if (answer.find("\"ok\":true") != std::string::npos) return true;
    std::fprintf(stderr, "%s: \"%s\" answered %s\n", name, line.c_str(), answer.c_str());
    return false;
}

/// A fresh run of LEVEL, just started: loaded the first time (LOADED says whether it was), rebuilt
/// from scratch after.
inline void BenchStartLevel(ov::Application& app, const char* name, int level, bool& loaded) {
    BenchExec(app, name, "release");
    Gamemanager* gm = Gamemanager::Instance();
    if (loaded && gm) {
        gm->ReLoadLevel();
    } else {
        BenchExec(app, name, "frames 10");  // the game's first update shows the home screen; load after it
        BenchExec(app, name, "load " + std::to_string(level));
        loaded = true;
    }
    BenchExec(app, name, "frames 30");
    BenchExec(app, name, "tap 640 360");
}

/// The player's body in a run that has begun: the start tap of a fresh data folder lands on the
/// first-launch consent dialog, so the run is begun here as the tap would have (its body turns
/// dynamic). Null without a game manager or a player.
inline ov::Rigidbody2D* BenchBeginRun() {
    Gamemanager* gm = Gamemanager::Instance();
    ov::GameObject* player = ov::Engine::Get().scene().Find("Player");
    ov::Rigidbody2D* body = player ? player->GetComponent<ov::Rigidbody2D>() : nullptr;
    if (!gm || !body) return nullptr;
    if (body->bodyType() == ov::RigidbodyType2D::Static) gm->GameStart();
    return body;
}

/// Up and down in place, a press every twelve steps: the velocity a press (or its release) gives
/// the player at STEP, a multiple of 12, so that both sides of a benchmark fly the same way.
inline ov::Vec2 BenchHoverVelocity(long step) { return {0, (step / 12) % 2 == 0 ? 2.5f : -2.5f}; }
