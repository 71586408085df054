// Screen adaptation: camera sizes and canvas matching on several screens, and when refreshes run.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "engine/Engine.h"
#include "app/EngineSetup.h"
#include "scene/GameObject.h"
#include "input/Input.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "render/Camera.h"
#include "ui/Canvas.h"
#include "ui/CanvasScaler.h"
#include "ui/Screen.h"
#include "ui/UISystem.h"
#include "presentation/AdaptationCamera2D.h"
#include "presentation/AdaptationCanvas.h"
#include "presentation/AdaptationManager.h"
#include "core/Gamemanager.h"

namespace ov::test {
namespace {

// Compares whole lines, so "1920" does not count a longer line that merely contains it.
int CountLines(const std::string& log, const std::string& line) {
    std::istringstream in(log);
    int n = 0;
    for (std::string l; std::getline(in, l);)
        if (l == line) ++n;
    return n;
}

// rfind from position 0 can match only at the start of the line, so the prefix found further in
// does not count.
int CountPrefix(const std::string& log, const std::string& prefix) {
    std::istringstream in(log);
    int n = 0;
    for (std::string l; std::getline(in, l);)
        if (l.rfind(prefix, 0) == 0) ++n;
    return n;
}

// The ratio follows this text directly on the same line. One pass over the callbacks writes it
// once, through the camera, so counting it counts passes.
const std::string kCameraLine = "AdaptationManager.Instance.actualRatio";

class AdaptationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The singletons are static and outlive an engine, so they are reset before the new one is
        // built.
        MonoSingleton<AdaptationManager>::ResetForTests();
        MonoSingleton<Gamemanager>::ResetForTests();
        Screen::SetSize(1280, 720);
        engine_ = EngineSetup{.dataDir = dir_.path() / "data",
                              .assetsDir = dir_.path() / "assets",
                              .parts = {EnginePart::Input, EnginePart::UI}}
                      .Build();
        input_ = engine_->Find<Input>();
        // Taking the log empties it, so the counts in a test start after engine start-up.
        Log::TakeCaptured();
    }
    void TearDown() override {
        // The engine goes first, so its components are destroyed before the singleton's state is
        // reset.
        engine_.reset();
        MonoSingleton<AdaptationManager>::ResetForTests();
        Screen::SetSize(1280, 720);
    }

    Scene& scene() { return engine_->scene(); }
    void Frame() { engine_->Frame(1.0f / 120.0f); }

    /// The main camera with its adaptation, then the UI canvas with its own.
    void BuildScene() {
        // The adaptations look for their Camera and CanvasScaler while being added, so those must
        // already be on the object.
        GameObject* cam = scene().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        cameraAdapt = cam->AddComponent<AdaptationCamera2D>();
        canvas = scene().CreateObject("UICanvas");
        canvas->AddComponent<Canvas>();
        scaler = canvas->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {800, 600};  // the adaptation replaces these
        scaler->matchWidthOrHeight = 0.5f;
        canvasAdapt = canvas->AddComponent<AdaptationCanvas>();
    }

    // Declared before engine_, so the folder is removed after the engine: members are destroyed in
    // reverse order.
    TempDir dir_;
    std::unique_ptr<Engine> engine_;
    Input* input_ = nullptr;
    Camera* camera = nullptr;
    AdaptationCamera2D* cameraAdapt = nullptr;
    GameObject* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    AdaptationCanvas* canvasAdapt = nullptr;
};

// Expected results for one screen. A match of 1 scales the canvas by height, 0 by width: 1024x768
// matches width, so 1024 / 1280 = 0.8, while 1920x1080 matches height, so 1080 / 720 = 1.5.
struct ScreenCase {
    int w, h;
    float cameraSize;
    float match;
    float canvasScale;
};

class AdaptationScreenTest : public AdaptationTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(AdaptationScreenTest, CameraSizeAndCanvasMatchFollowTheAspectRatio) {
    const ScreenCase& c = GetParam();
    // Set before the scene is built, because the adaptations already read the screen size when
    // they are created.
    Screen::SetSize(c.w, c.h);
    BuildScene();
    Frame();
    EXPECT_NEAR(camera->orthographicSize, c.cameraSize, 1e-3f);
    // The match is exactly 0 or 1, so it is compared without the tolerance that the computed sizes
    // need.
    EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
    EXPECT_EQ(scaler->uiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->screenMatchMode, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    EXPECT_EQ(scaler->referenceResolution, (Vec2{1280, 720}));
    EXPECT_NEAR(scaler->ScaleFactor(Screen::Size()), c.canvasScale, 1e-4f);
}

// Below ratio 2.3 the camera size is 12 / ratio: 1920x1080 gives 12 / 1.7778 = 6.75 and 1024x768
// gives 12 / 1.3333 = 9. 2400x1000 has ratio 2.4 and gets the fixed 5.
INSTANTIATE_TEST_SUITE_P(Screens, AdaptationScreenTest,
                         ::testing::Values(ScreenCase{1920, 1080, 6.75f, 1, 1.5f},
                                           ScreenCase{2340, 1080, 5.538462f, 1, 1.5f},
                                           ScreenCase{2400, 1000, 5.0f, 1, 1000.0f / 720.0f},
                                           ScreenCase{1024, 768, 9.0f, 0, 0.8f},
                                           // Portrait: the canvas keeps what its creation set.
                                           ScreenCase{720, 1280, 21.333334f, 1, 1280.0f / 720.0f}),
                         [](const auto& info) {
                             // Names a case by its size, such as "1920x1080". Test names must be
                             // unique, so two cases cannot share both width and height.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST(AdaptationCamera2DSize, DropsToFiveFromRatioTwoPointThreeUp) {
    AdaptationCamera2D a;
    // The design half height 6.75 times this ratio is 12, the half width that the sizes below are
    // derived from.
    const float design = 1280.0f / 720.0f;
    EXPECT_NEAR(a.ComputeSize(design, 2.29f), 12.0f / 2.29f, 1e-4f);
    // The bound is inclusive and the size jumps there: the formula would give 12 / 2.3, about
    // 5.217. At ratio 3 it would give 4, but the size stays 5.
    EXPECT_EQ(a.ComputeSize(design, 2.3f), 5.0f);
    EXPECT_EQ(a.ComputeSize(design, 3.0f), 5.0f);
    EXPECT_NEAR(a.ComputeSize(design, 2.0f), 6.0f, 1e-5f);  // the visible width stays 24 units
}

TEST_F(AdaptationTest, MissingManagerIsCreatedWithTheDesignDefaults) {
    Screen::SetSize(1920, 1080);
    BuildScene();
    // Nothing here adds a manager and no frame has run, so adding the adaptations must have
    // created it.
    AdaptationManager* m = scene().FindObjectOfType<AdaptationManager>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(AdaptationManager::Instance(), m);
    EXPECT_EQ(m->defaultWidth, 1280);
    EXPECT_EQ(m->defaultHeight, 720);
    EXPECT_EQ(m->resizeType, ResizeType::OnScreenChange);
    EXPECT_FLOAT_EQ(m->defaultRatio, 1.7777778f);
    EXPECT_FLOAT_EQ(m->actualRatio, 1.7777778f);
    EXPECT_TRUE(m->wideMode);
    EXPECT_EQ(m->tempSize, (Vec2{1920, 1080}));
    // One subscription from the camera's adaptation and one from the canvas's, both made before
    // the first frame.
    EXPECT_EQ(m->onScreenResize.Count(), 2u);
}

TEST_F(AdaptationTest, EveryComponentCreatedLogsTheScreenSizeOnce) {
    Screen::SetSize(1920, 1080);
    BuildScene();
    const std::string log = Log::TakeCaptured();
    // Two adaptations are created, so each number is logged twice, on a line of its own, width
    // before height.
    EXPECT_EQ(CountLines(log, "1920"), 2);
    EXPECT_EQ(CountLines(log, "1080"), 2);
    EXPECT_LT(log.find("1920"), log.find("1080"));
}

TEST_F(AdaptationTest, WindowResizeRunsExactlyOnePassOverTheCallbacks) {
    Screen::SetSize(1920, 1080);
    BuildScene();
    Frame();
    EXPECT_EQ(CountLines(Log::TakeCaptured(), kCameraLine + "1.7777778"), 1);
    // The size has not changed since the last frame, so no pass runs.
    Frame();
    EXPECT_EQ(CountPrefix(Log::TakeCaptured(), kCameraLine), 0);

    // Screen::SetSize is not called here: the new size arrives through the input's resize
    // callbacks, and the next frame runs the pass.
    for (auto& fn : input_->onResize) fn(1024, 768);
    Frame();
    EXPECT_EQ(CountPrefix(Log::TakeCaptured(), kCameraLine), 1);
    EXPECT_NEAR(camera->orthographicSize, 9.0f, 1e-4f);
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);
    EXPECT_EQ(AdaptationManager::Instance()->screenSize, (Vec2{1024, 768}));
    Frame();
    EXPECT_EQ(CountPrefix(Log::TakeCaptured(), kCameraLine), 0);
}

TEST_F(AdaptationTest, OnStartModeRefreshesAllComponentsOncePerComponent) {
    // The manager must exist with its mode set before BuildScene, or the adaptations would create
    // one in the default OnScreenChange mode.
    scene().CreateObject("Adaptation")->AddComponent<AdaptationManager>()->resizeType = ResizeType::OnStart;
    Screen::SetSize(1024, 768);
    BuildScene();
    EXPECT_EQ(CountPrefix(Log::TakeCaptured(), kCameraLine), 0);
    Frame();
    // Each of the two components runs a pass over both callbacks when it starts, and each pass
    // writes the camera line once.
    EXPECT_EQ(CountPrefix(Log::TakeCaptured(), kCameraLine), 2);
    EXPECT_NEAR(camera->orthographicSize, 9.0f, 1e-4f);
    Screen::SetSize(1920, 1080);
    Frame();  // no trigger in this mode
    // A refresh at 1920x1080 would have given 6.75.
    EXPECT_NEAR(camera->orthographicSize, 9.0f, 1e-4f);
}

TEST_F(AdaptationTest, OnEnableModeRefreshesAtEveryEnable) {
    scene().CreateObject("Adaptation")->AddComponent<AdaptationManager>()->resizeType = ResizeType::OnEnable;
    Screen::SetSize(1024, 768);
    BuildScene();
    // The camera's enable reached itself; the canvas's enable reached both.
    EXPECT_EQ(CountPrefix(Log::TakeCaptured(), kCameraLine), 2);
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);
    Screen::SetSize(1920, 1080);
    // Disabling runs no pass; the single line counted below comes from enabling again.
    cameraAdapt->SetEnabled(false);
    cameraAdapt->SetEnabled(true);
    EXPECT_EQ(CountPrefix(Log::TakeCaptured(), kCameraLine), 1);
    EXPECT_NEAR(camera->orthographicSize, 6.75f, 1e-4f);
    // Only the camera was toggled, yet the canvas follows, because the pass reaches every
    // subscriber.
    EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
}

TEST_F(AdaptationTest, SceneManagerValuesAreKept) {
    AdaptationManager* m = scene().CreateObject("Adaptation")->AddComponent<AdaptationManager>();
    // Changed before the adaptations are added, so they find these values in place of the 1280x720
    // defaults.
    m->defaultWidth = 1920;
    m->defaultHeight = 1080;
    BuildScene();
    Frame();
    EXPECT_EQ(scaler->referenceResolution, (Vec2{1920, 1080}));
    EXPECT_EQ(scene().CountObjectsOfType<AdaptationManager>(), 1u);
}

TEST_F(AdaptationTest, ComponentCreatedLaterWaitsForTheNextSizeChange) {
    Screen::SetSize(1024, 768);
    BuildScene();
    // Uses up the pass for the first size, so the late canvas misses it.
    Frame();
    GameObject* late = scene().CreateObject("LateCanvas");
    late->AddComponent<Canvas>();
    CanvasScaler* lateScaler = late->AddComponent<CanvasScaler>();
    late->AddComponent<AdaptationCanvas>();
    Frame();
    EXPECT_EQ(lateScaler->matchWidthOrHeight, 1.0f);  // as its creation set it
    // A small change is enough to trigger a pass. The ratio 1000 / 768 is about 1.30, below the
    // design's 1.78, so the match becomes 0.
    Screen::SetSize(1000, 768);
    Frame();
    EXPECT_EQ(lateScaler->matchWidthOrHeight, 0.0f);
}

TEST_F(AdaptationTest, DestroyedComponentUnsubscribesAndTheManagerSaysGoodbye) {
    BuildScene();
    Frame();
    AdaptationManager* m = AdaptationManager::Instance();
    scene().Destroy(&cameraAdapt->gameObject());
    // The destruction takes effect during the frame, which is when the subscriber count falls from
    // 2 to 1.
    Frame();
    EXPECT_EQ(m->onScreenResize.Count(), 1u);
    Log::TakeCaptured();
    // The canvas going in the same frame finds no live manager and creates none.
    scene().Destroy(&m->gameObject());
    // Destroyed after the manager on purpose: the canvas's own clean-up then runs with the manager
    // already on its way out.
    scene().Destroy(canvas);
    Frame();
    EXPECT_EQ(CountLines(Log::TakeCaptured(), "AdaptationManager OnDestroy"), 1);
    EXPECT_EQ(scene().CountObjectsOfType<AdaptationManager>(), 0u);
}

TEST_F(AdaptationTest, ComponentsOnObjectsLackingWhatTheyAdaptLogAndCarryOn) {
    GameObject* o = scene().CreateObject("Bare");
    o->AddComponent<AdaptationCamera2D>();
    o->AddComponent<AdaptationCanvas>();
    // Taken before any frame, so the messages come from adding the components.
    const std::string log = Log::TakeCaptured();
    EXPECT_NE(log.find("AdaptationCamera2D on \"Bare\" has no Camera"), std::string::npos);
    EXPECT_NE(log.find("AdaptationCanvas on \"Bare\" has no CanvasScaler"), std::string::npos);
    Screen::SetSize(1024, 768);
    // Nothing is checked after this: the test passes if a size change with nothing to adapt runs
    // through two frames without a crash.
    Frame();
    Frame();
}

TEST_F(AdaptationTest, QuittingSkipsTheUnsubscription) {
    BuildScene();
    Frame();
    engine_->Shutdown();
    // Must be read before TearDown, which resets the singleton. While quitting, Instance returns
    // null and creates no new manager.
    EXPECT_TRUE(AdaptationManager::ApplicationIsQuitting());
    EXPECT_EQ(AdaptationManager::Instance(), nullptr);
}

}  // namespace
}  // namespace ov::test
