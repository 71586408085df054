#pragma once
// The whole game as a benchmark runs it: headless on the source tree's assets, in a fresh data
// folder that goes again at the end, with the dummy audio driver and a quiet log. RUN is called
// once the game's scene has loaded; what it returns is the process status.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/Application.h"
#include "app/Engine.h"
#include "base/Log.h"

inline int RunBenchGame(const std::string& name, const std::function<int(ov::Application&)>& run) {
    std::string dir = "/tmp/" + name + "_XXXXXX";
    if (!mkdtemp(dir.data())) return 1;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ov::Log::SetQuiet(true);
    ov::AppOptions options;
    options.headless = true;
    options.dataDir = dir;
    options.assetsDir = ov::AppOptions::DefaultAssetsDir();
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
