#include "RenderTestSupport.h"
#include "render/SpriteRenderer.h"

namespace ov::test {
namespace {

// The window path under SDL's offscreen video driver (what ctest sets): a real SDL window and
// window renderer, read back for screenshots since a presented frame cannot be read. The
// window's software renderer on a plain framebuffer keeps the GL driver (and the leaks the
// sanitizer finds in it) out.
TEST(WindowMode, WindowRendererDrawsEveryFrameAndScreenshotsReadTheFrameBack) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    struct Restore {
        ~Restore() {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "");
        }
    } restore;
    TempDir dir;
    WritePng(dir.path() / "assets/Sprites/Test/red.png", 20, 20, kRed);
    const auto running = EngineSetup{.dataDir = dir.path() / "data",
                                     .assetsDir = dir.path() / "assets",
                                     .headless = false,
                                     .parts = {EnginePart::Renderer},
                                     .width = 320,
                                     .height = 180}
                             .Build();
    Engine& engine = *running;
    Renderer* r = engine.Find<Renderer>();
    Log::TakeCaptured();
    GameObject* cam = engine.scene().CreateObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 4.5f;
    camera->backgroundColor = kBlue;
    auto* sr = engine.scene().CreateObject("red")->AddComponent<SpriteRenderer>();
    sr->sprite = "Sprites/Test/red";
    sr->pixelsPerUnit = 20;

    engine.Frame(1 / 60.f);
    engine.Frame(1 / 60.f);
    if (r->Headless()) GTEST_SKIP() << "no window renderer under this video driver";
    EXPECT_EQ(r->RenderedFrames(), 2u) << "a window draws every frame without being asked";
    EXPECT_EQ(r->ScreenSize(), Vec2(320, 180));
    EXPECT_TRUE(Near(r->PixelAt(160, 90), kRed)) << Describe(r->PixelAt(160, 90));
    EXPECT_TRUE(Near(r->PixelAt(10, 10), kBlue));
    const auto file = dir.path() / "window.png";
    ASSERT_TRUE(r->SaveScreenshot(file));
    SDL_Surface* back = IMG_Load(file.string().c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 320);
    EXPECT_EQ(back->h, 180);
    SDL_FreeSurface(back);
}

}  // namespace
}  // namespace ov::test
