#pragma once
// A headless engine with a small renderer (320 x 180): a camera at the origin sees 20 pixels per
// world unit (orthographicSize 4.5), so world (0, 0) is the pixel (160, 90) and one unit is 20
// pixels. It needs nothing beneath the engine, so tests above the engine draw with it too.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "TempDir.h"
#include "engine/Engine.h"
#include "app/EngineSetup.h"
#include "base/Log.h"
#include "render/Camera.h"
#include "render/Renderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

namespace ov::test {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kBackground{0, 0, 0, 1};

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

/// Colours read back from 8-bit pixels compare within a small tolerance.
inline bool Near(Color a, Color b, float tol = 0.02f) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

/// Lines of LOG that mention WHAT.
inline int LinesMentioning(const std::string& log, const std::string& what) {
    int n = 0;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        if (log.substr(start, end - start).find(what) != std::string::npos) ++n;
        start = end + 1;
    }
    return n;
}

inline std::string Describe(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class RenderFrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        assets = data.path() / "assets";
        std::filesystem::create_directories(assets);
        WriteAssets();
        engine = EngineSetup{.dataDir = data.path() / "data",
                             .assetsDir = assets,
                             .parts = {EnginePart::Renderer},
                             .width = 320,
                             .height = 180}
                     .Build();
        renderer = engine->Find<Renderer>();
        GameObject* camObject = engine->scene().CreateObject("Main Camera");
        camObject->tag = "MainCamera";
        camObject->SetLocalPosition({0, 0, -10});
        camera = camObject->AddComponent<Camera>();
        camera->orthographicSize = 4.5f;
        camera->backgroundColor = kBackground;
        Log::TakeCaptured();
    }
    void TearDown() override {
        engine.reset();
        Log::TakeCaptured();
    }
    /// Fills the assets folder before the engine starts.
    virtual void WriteAssets() {}

    /// Runs one engine frame and draws it.
    void Frame(float dt = 1 / 60.f) {
        renderer->RequestFrame();
        engine->Frame(dt);
    }
    Color Pixel(int x, int y) { return renderer->PixelAt(x, y); }
    GameObject* Object(const std::string& name, Vec3 position = {}, GameObject* parent = nullptr) {
        GameObject* o = engine->scene().CreateObject(name, parent);
        o->SetLocalPosition(position);
        return o;
    }

    TempDir data;
    std::filesystem::path assets;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
};

}  // namespace ov::test
