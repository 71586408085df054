#pragma once
// A fresh engine on the game's own assets (templates, phrases, sounds) with the subsystems the
// menus use (input, UI, localization, audio, haptics) and a "UICanvas" to show screens on. A
// restart builds a new engine on the same data folder, as a relaunch of the game would.
// Clicks go through injected pointer input at the centre of an element, as a player's would.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/Engine.h"
#include "app/EngineSetup.h"
#include "scene/GameObject.h"
#include "input/Input.h"
#include "text/Localization.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"
#include "audio/AudioManager.h"
#include "services/Haptics.h"
#include "ui/Canvas.h"
#include "ui/CanvasScaler.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"
#include "ui/Text.h"
#include "ui/UISystem.h"
#include "ui/LocalizedText.h"

namespace ov::test {

class MenuFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Screen::SetSize(1280, 720);
        Start();
    }
    void TearDown() override { engine_.reset(); }

    void Start() {
        engine_ = EngineSetup{.dataDir = dir_.path() / "data",
                              .assetsDir = ORVANTIS_SOURCE_ASSETS,
                              .parts = Parts(),
                              .audioDevice = true}
                      .Build();
        input_ = engine_->Find<Input>();
        ui_ = engine_->Find<UISystem>();
        loc_ = engine_->Find<Localization>();
        audio_ = engine_->Find<AudioManager>();
        haptics_ = engine_->Find<Haptics>();
        BuildScene();
        Log::TakeCaptured();
    }
    /// A relaunch: everything in memory goes, the data folder stays.
    void Restart() {
        engine_.reset();
        Start();
    }
    /// The subsystems the menus use.
    virtual EngineParts Parts() const {
        return {EnginePart::Input, EnginePart::UI, EnginePart::Localization, EnginePart::Audio, EnginePart::Haptics};
    }
    virtual void BuildScene() {
        GameObject* canvas = scene().CreateObject("UICanvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
    }

    /// An instance of a screen template as the last child of the canvas, started.
    GameObject* Show(const std::string& resource) {
        GameObject* o = engine_->templates().Instantiate(resource, scene(), scene().Find("UICanvas"));
        EXPECT_NE(o, nullptr) << resource << ": " << Log::TakeCaptured();
        Frame();
        return o;
    }

    /// Presses and releases at the centre of the element at PATH; the path of what took the press.
    std::string Click(const std::string& path) {
        Vec2 centre;
        const std::string hit = ui_->ClickPath(path, &centre);
        EXPECT_FALSE(hit.empty()) << "nothing to click at " << path;
        if (hit.empty()) return hit;
        input_->InjectPointerDown(centre);
        Frame();
        input_->InjectPointerUp(centre);
        Frame();
        return hit;
    }

    void Frame(float dt = kFrame) { engine_->Frame(dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    Scene& scene() { return engine_->scene(); }
    GameObject* Find(const std::string& path) { return scene().Find(path); }
    template <class T>
    T* Get(const std::string& path) {
        GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool Active(const std::string& path) {
        GameObject* o = Find(path);
        return o && o->ActiveInHierarchy() && !o->IsDestroying();
    }

    /// Every text drawn under ROOT (active and not empty).
    static std::vector<Text*> VisibleTexts(GameObject* root) {
        std::vector<Text*> all, out;
        if (root) root->GetComponentsInChildren<Text>(all);
        for (Text* t : all)
            if (t->Enabled() && !t->text.empty()) out.push_back(t);
        return out;
    }

    TempDir dir_;
    std::unique_ptr<Engine> engine_;
    Input* input_ = nullptr;
    UISystem* ui_ = nullptr;
    Localization* loc_ = nullptr;
    AudioManager* audio_ = nullptr;
    Haptics* haptics_ = nullptr;
};

}  // namespace ov::test
