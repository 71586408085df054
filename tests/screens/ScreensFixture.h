/*
 * Every test gets a temporary assets folder, and the set-up order matters: the files are written
 * first, then the screen size and singleton are set, the engine is built, the scene is made, and
 * one frame runs before the language is chosen. The subsystem pointers and the game manager
 * pointer are borrowed from the engine and are valid only until TearDown destroys it. Tests
 * advance time through Frame and Frames, reach the screen manager through the game manager, and
 * judge the result by what hangs under the canvas.
 */
#pragma once
// A fresh engine with the objects the screens reach through the game manager: "Manager" with the
// screen and buff managers, "UICanvas", the loading root, the identity service's login interface
// with its account button, the level root and the game manager itself, built in code. The assets
// folder holds this project's screen templates and phrases, and stand-ins for the screens of
// other areas (home, settings, chapters, notices), so every show operation has a template.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "TempDir.h"
#include "engine/Engine.h"
#include "app/EngineSetup.h"
#include "scene/GameObject.h"
#include "input/Input.h"
#include "text/Localization.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"
#include "ui/Canvas.h"
#include "ui/CanvasScaler.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"
#include "ui/UISystem.h"
#include "audio/AudioManager.h"
#include "core/BuffManager.h"
#include "core/Gamemanager.h"
#include "screens/UIManager.h"

#include "presentation/EffectManager.h"
#include "presentation/VibrationManager.h"

namespace ov::test {

// Stands apart from MenuFixture: the scene is assembled in code and the templates come from the
// temporary folder.
class ScreensFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path source = ORVANTIS_SOURCE_ASSETS;
        const fs::path assets = dir_.path() / "assets";
        // Made first because neither copy_file nor ofstream creates missing folders.
        fs::create_directories(assets / "Prefabs" / "UI");
        // The real templates. copy_file throws if one is missing from the source, so the test
        // fails here and not later at a show call.
        for (const char* screen : {"UIStart", "UILevelMain", "UILevelPause", "UIGameOver", "UILevelFinish", "UILoading"})
            fs::copy_file(source / "Prefabs" / "UI" / (std::string(screen) + ".json"),
                          assets / "Prefabs" / "UI" / (std::string(screen) + ".json"));
        for (const char* other : {"UIMain", "UISetting", "UILevelChoose", "UILevelChooseDetail", "UINetError",
                                  "UIAntiAddictionTips"})
            std::ofstream(assets / "Prefabs" / "UI" / (std::string(other) + ".json"))
                << R"({"components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}]})";
        std::ofstream(assets / "Prefabs" / "Player.json") << R"({"name": "Player"})";
        fs::create_directories(assets / "Localization");
        // Only the "Play" phrases are copied, with their subfolders, so texts from other phrase
        // folders are not available here.
        fs::copy(source / "Localization" / "Play", assets / "Localization" / "Play", fs::copy_options::recursive);

        Screen::SetSize(1280, 720);
        // The singleton is static, so a game manager left from an earlier test must be cleared
        // before this scene adds its own.
        MonoSingleton<Gamemanager>::ResetForTests();
        // Sounds are read straight from the source assets, which saves copying them into the
        // temporary folder.
        engine_ = EngineSetup{.dataDir = dir_.path() / "data",
                              .assetsDir = assets,
                              .parts = {EnginePart::Input, EnginePart::UI, EnginePart::Localization, EnginePart::Audio},
                              .soundsDir = source,
                              .audioDevice = true}
                      .Build();
        ui_ = engine_->Find<UISystem>();
        loc_ = engine_->Find<Localization>();
        audio_ = engine_->Find<AudioManager>();
        BuildScene();
        Frame();  // the game manager's first update shows the home screen
        // Comes after the first frame, so the home screen already exists when the language is set.
        loc_->SetLanguage("English");
        // Drops the start-up messages, so a test sees only its own.
        Log::TakeCaptured();
    }
    void TearDown() override {
        // The scene is destroyed before the singleton is reset, as the game manager belongs to the
        // engine.
        engine_.reset();
        MonoSingleton<Gamemanager>::ResetForTests();
    }

    void BuildScene() {
        Scene& s = engine_->scene();
        // The inner call runs first, so the container exists before the camera is placed under it.
        s.CreateObject("Main Camera", s.CreateObject("Main Camera Container"));
        s.CreateObject("Level");
        GameObject* canvas = s.CreateObject("UICanvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        GameObject* loading = s.CreateObject("LoadingCanvas");
        loading->AddComponent<RectTransform>();
        // A higher order than UICanvas, which keeps its default, so the loading layer is drawn
        // over the screens.
        loading->AddComponent<Canvas>()->sortingOrder = 100;
        loading->AddComponent<CanvasScaler>();
        s.CreateObject("LoadingMiddle", loading)->AddComponent<RectTransform>()->Stretch();
        // From here to "PrivacyController" the objects have no components; they exist to be found
        // by name or path.
        GameObject* auth = s.CreateObject("UserAuthPrefab");
        GameObject* authCanvas = s.CreateObject("Main Canvas", auth);
        s.CreateObject("UseAuthBG", authCanvas);
        s.CreateObject("Account Button", s.CreateObject("Login Status", authCanvas));
        s.CreateObject("AntiAddictionApi");
        s.CreateObject("PrivacyController");
        // The managers are added before the game manager, so they are in place when it comes to
        // life.
        GameObject* manager = s.CreateObject("Manager");
        manager->AddComponent<UIManager>();
        manager->AddComponent<EffectManager>();
        manager->AddComponent<VibrationManager>();
        manager->AddComponent<BuffManager>();
        gm_ = s.CreateObject("GameManager")->AddComponent<Gamemanager>();
    }

    void Frame(float dt = kFrame) { engine_->Frame(dt); }
    // Runs n separate frames of dt each, not one long step, so per-frame updates happen n times.
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    Scene& scene() { return engine_->scene(); }
    Gamemanager& gm() { return *gm_; }
    // Needs the game manager to have its UIManagerComp set; the pointer is not checked.
    UIManager& screens() { return *gm_->UIManagerComp; }
    GameObject* Find(const std::string& path) { return scene().Find(path); }
    /// Children of the canvas named NAME that are not on their way out.
    int CountOnCanvas(const std::string& name) {
        int n = 0;
        // "UICanvas" must exist, as the result of Find is used unchecked. A screen being closed
        // stays a child for a while, so it is left out of the count.
        for (const auto& child : Find("UICanvas")->Children())
            n += child->name == name && !child->IsDestroying();
        return n;
    }

    // Declared before engine_, so the folder outlives the engine that uses it.
    TempDir dir_;
    std::unique_ptr<Engine> engine_;
    UISystem* ui_ = nullptr;
    Localization* loc_ = nullptr;
    AudioManager* audio_ = nullptr;
    Gamemanager* gm_ = nullptr;
};

}  // namespace ov::test

