/*
 * Runs a real engine against a temporary folder and steps it by hand, so a test can press, move
 * and release a pointer and then look at the resulting objects. SetUp builds the engine and keeps
 * raw pointers to its input and UI system, and TearDown drops the engine, so those pointers are
 * good only between the two. The pointer helpers inject one event and run a frame before they
 * return. The painter stands apart from the fixture: it turns draw calls into plain records that a
 * test can filter by kind.
 */
#pragma once
// A fresh engine with input and the UI system for each test, helpers that build canvases and
// rectangles in code, and a painter that records what it was asked to draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/Engine.h"
#include "app/EngineSetup.h"
#include "scene/GameObject.h"
#include "input/Input.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"
#include "render/Painter.h"
#include "text/TextStyle.h"
#include "ui/Canvas.h"
#include "ui/CanvasScaler.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"
#include "ui/UISystem.h"

namespace ov::test {

/// Remembers every call; sprites are 100 x 50 pixels unless told otherwise.
class RecordingPainter : public Painter {
public:
    // One shape serves all kinds of call, so fields that a kind does not use keep their defaults.
    struct Call {
        std::string kind;  // "fill", "sprite", "sliced", "text", "line", "clip"
        std::string what;  // sprite path or text
        Rect rect;
        Color color;
        float extra = 0;  // angle, border scale or alpha
        TextStyle style;
        // Tells a clip set to an empty rectangle from a clip that was removed, since both store an
        // empty rect.
        bool hasClip = false;
    };
    std::vector<Call> calls;
    Vec2 screen{1280, 720};
    Vec2 spriteSize{100, 50};

    Vec2 ScreenSize() const override { return screen; }
    void FillRect(Rect r, Color c) override { Add("fill", "", r, c); }
    void DrawSprite(const std::string& s, Rect dst, Color tint, float angle, bool, bool) override {
        Add("sprite", s, dst, tint, angle);
    }
    void DrawSpriteSliced(const std::string& s, Rect dst, Color tint, float borderScale) override {
        Add("sliced", s, dst, tint, borderScale);
    }
    // Add returns the stored record, so the style can be filled in after the common fields.
    void DrawText(const std::string& utf8, const TextStyle& style, Rect box, float alpha) override {
        Add("text", utf8, box, style.color, alpha).style = style;
    }
    // The rect holds the two end points here, not a position and size: w and h are the x and y of
    // b. The line's width is not recorded.
    void DrawLine(Vec2 a, Vec2 b, Color c, float) override { Add("line", "", {a.x, a.y, b.x, b.y}, c); }
    void SetClip(std::optional<Rect> clip) override {
        Add("clip", "", clip.value_or(Rect{}), {}).hasClip = clip.has_value();
    }
    Vec2 SpriteSize(const std::string&) override { return spriteSize; }

    /// The calls of one kind, in order.
    std::vector<Call> Of(const std::string& kind) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }

private:
    // The returned reference points into the vector, so use it before the next call is added.
    Call& Add(const char* kind, const std::string& what, Rect r, Color c, float extra = 0) {
        Call call;
        call.kind = kind;
        call.what = what;
        call.rect = r;
        call.color = c;
        call.extra = extra;
        calls.push_back(call);
        return calls.back();
    }
};

class UIFixture : public ::testing::Test {
protected:
    // The asset folder and the screen size are set before Build, so the engine starts with both in
    // place. The log is taken and dropped last, to keep start-up lines out of what a test reads
    // later.
    void SetUp() override {
        std::filesystem::create_directories(assetsDir());
        Screen::SetSize(1280, 720);
        engine_ = EngineSetup{.dataDir = dir_.path() / "data",
                              .assetsDir = assetsDir(),
                              .parts = {EnginePart::Input, EnginePart::UI}}
                      .Build();
        input_ = engine_->Find<Input>();
        ui_ = engine_->Find<UISystem>();
        Log::TakeCaptured();
    }
    void TearDown() override {
        // The engine goes before the screen size is put back, and dir_ outlives it as a member
        // declared earlier.
        engine_.reset();
        Screen::SetSize(1280, 720);
    }

    Scene& scene() { return engine_->scene(); }
    UISystem& ui() { return *ui_; }
    Input& input() { return *input_; }
    std::filesystem::path assetsDir() const { return dir_.path() / "assets"; }

    // RESOURCE is a path without its extension and may name subfolders, which are created.
    // Clearing the cache makes a later Instantiate read the new text rather than an earlier
    // version.
    void WriteTemplate(const std::string& resource, const std::string& text) {
        const auto file = assetsDir() / (resource + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        engine_->templates().ClearCache();
    }

    /// A root canvas scaled against 1280 x 720, matching height by default.
    GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0, float match = 1) {
        GameObject* o = scene().CreateObject(name);
        o->AddComponent<RectTransform>();
        o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        CanvasScaler* s = o->AddComponent<CanvasScaler>();
        // Equal to the test screen, so one canvas unit is one pixel and tests can work out
        // positions directly.
        s->referenceResolution = {1280, 720};
        s->matchWidthOrHeight = match;
        return o;
    }

    // Anchors are fractions of the parent. With anchors {0,0} to {1,1} and a zero sizeDelta the
    // rectangle fills its parent.
    GameObject* MakeRect(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                         Vec2 anchoredPosition, Vec2 sizeDelta) {
        GameObject* o = scene().CreateObject(name, parent);
        RectTransform* r = o->AddComponent<RectTransform>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        r->anchoredPosition = anchoredPosition;
        r->sizeDelta = sizeDelta;
        return o;
    }

    /// A centred box of SIZE at POS (canvas units from the parent's centre) with an image.
    GameObject* MakeBox(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
        // Canvas y points up while screen y points down: POS {0, -200} on a full canvas is centred
        // at screen {640, 560}.
        GameObject* o = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        o->AddComponent<Image>();
        return o;
    }

    void Frame() { engine_->Frame(1.0f / 120.0f); }
    void Down(Vec2 p) {
        input_->InjectPointerDown(p);
        Frame();
    }
    void Move(Vec2 p) {
        input_->InjectPointerMove(p);
        Frame();
    }
    void Up(Vec2 p) {
        input_->InjectPointerUp(p);
        Frame();
    }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }

    std::string HitName(Vec2 p) {
        GameObject* o = ui().HitTest(p);
        return o ? o->name : "(none)";
    }

    TempDir dir_;
    std::unique_ptr<Engine> engine_;
    Input* input_ = nullptr;
    UISystem* ui_ = nullptr;
};

inline void ExpectRectNear(Rect actual, Rect expected, float tol = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.w, expected.w, tol);
    EXPECT_NEAR(actual.h, expected.h, tol);
}

}  // namespace ov::test
