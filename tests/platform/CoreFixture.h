#pragma once
// A fresh engine for each test: an empty data folder and an assets folder the test fills with
// template files, so that every case starts from a known scene and a known disk. A fixture that
// needs subsystems names them in Parts(); the engine is put together as the application's is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "TempDir.h"
#include "engine/Engine.h"
#include "app/EngineSetup.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"

namespace ov::test {

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(assetsDir());
        EngineSetup setup;
        setup.dataDir = dataDir();
        setup.assetsDir = assetsDir();
        setup.parts = Parts();
        engine_ = setup.Build();
        Log::TakeCaptured();
    }
    void TearDown() override { engine_.reset(); }
    /// The subsystems this fixture's engine starts with; none by default.
    virtual EngineParts Parts() const { return {}; }

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }
    TemplateLibrary& templates() { return engine_->templates(); }

    std::filesystem::path dataDir() const { return dir_.path() / "data"; }
    std::filesystem::path assetsDir() const { return dir_.path() / "assets"; }

    /// Writes TEXT to assets/RESOURCE.json, making folders as needed.
    void WriteTemplate(const std::string& resource, const std::string& text) {
        const auto file = assetsDir() / (resource + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        templates().ClearCache();
    }

    /// Runs N frames of DT seconds each.
    void Frames(int n, float dt = 1.0f / 120.0f) {
        for (int i = 0; i < n; ++i) engine_->Frame(dt);
    }

    TempDir dir_;
    std::unique_ptr<Engine> engine_;
};

/// Number of lines in a captured log text.
inline int LineCount(const std::string& text) {
    int n = 0;
    for (char ch : text) n += ch == '\n';
    return n;
}

}  // namespace ov::test
