#include <cstdlib>
#include <memory>

#include "RenderTestSupport.h"
#include "render/Painter.h"
#include "text/TextStyle.h"
#include "render/SpriteRenderer.h"

namespace ov::test {
namespace {

/// A 320 x 180 engine that only draws, headless or in a window, with a main camera seeing 20
/// pixels a world unit and clearing to BACKGROUND.
std::unique_ptr<Engine> SmallEngine(const std::filesystem::path& dir, bool headless, Color background) {
    auto running = EngineSetup{.dataDir = dir / "data",
                               .assetsDir = dir / "assets",
                               .headless = headless,
                               .parts = {EnginePart::Renderer},
                               .width = 320,
                               .height = 180}
                       .Build();
    GameObject* cam = running->scene().CreateObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 4.5f;
    camera->backgroundColor = background;
    return running;
}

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
    const auto running = SmallEngine(dir.path(), false, kBlue);
    Engine& engine = *running;
    Renderer* r = engine.Find<Renderer>();
    Log::TakeCaptured();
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

/// One engine drawing a fixed picture (world sprites, a translucent fill, a turned and tinted
/// sprite, a line) into a 320 x 180 frame, headless or in a window.
std::unique_ptr<Engine> DrawnPicture(const std::filesystem::path& dir, bool headless) {
    auto running = SmallEngine(dir, headless, {0.1f, 0.15f, 0.4f, 1});
    Engine& engine = *running;
    auto* big = engine.scene().CreateObject("big")->AddComponent<SpriteRenderer>();
    big->sprite = "Sprites/Test/red";
    big->pixelsPerUnit = 7;  // a non-integer stretch
    big->color = {1, 0.8f, 0.3f, 0.6f};
    auto* small = engine.scene().CreateObject("small")->AddComponent<SpriteRenderer>();
    small->sprite = "Sprites/Test/green";
    small->pixelsPerUnit = 20;
    small->sortingOrder = 1;
    small->color = {1, 1, 1, 0.35f};
    engine.Require<Renderer>().AddOverlay(0, [](Painter& p) {
        p.FillRect({10, 10, 120, 50}, {0.9f, 0.9f, 1, 0.3f});
        p.DrawSprite("Sprites/Test/green", {200, 40, 60, 30}, {0.5f, 0.2f, 1, 0.7f}, 33);
        p.DrawLine({5, 170}, {300, 120}, {1, 1, 0, 0.8f}, 3);
        p.DrawSpriteSliced("Sprites/UI/panel", {150, 60, 160, 110}, {1, 1, 1, 0.9f});
        p.DrawSprite("Sprites/UI/logo", {0, 0, 200, 70}, {1, 1, 1, 0.8f});
        p.DrawSprite("Sprites/Game/black_hole", {230, 90, 80, 80}, {1, 1, 1, 1}, 20);
        TextStyle style;
        style.size = 30;
        style.color = {1, 0.9f, 0.6f, 0.85f};
        style.outline = true;
        p.DrawText("Orvantis", style, {20, 100, 280, 60}, 0.9f);
    });
    engine.Frame(1 / 60.f);
    return running;
}

// Without a GPU the window draws with the software renderer: what it shows must be the headless
// frame to the last bit, whatever format the display's own surface has.
TEST(WindowMode, TheSoftwareRendererInAWindowShowsThePixelsOfTheHeadlessFrame) {
    setenv("ORVANTIS_RENDERER", "software", 1);
    struct Restore {
        ~Restore() { unsetenv("ORVANTIS_RENDERER"); }
    } restore;
    TempDir dir;
    WritePng(dir.path() / "assets/Sprites/Test/red.png", 20, 20, kRed, 3, {0.2f, 0.9f, 0.7f, 0.5f});
    WritePng(dir.path() / "assets/Sprites/Test/green.png", 20, 20, {0.1f, 0.8f, 0.2f, 0.8f}, 4, kBlue);
    // The game's own pictures: soft edges, gradients and nine slices as drawn on its screens.
    const std::filesystem::path game = ORVANTIS_SOURCE_ASSETS;
    for (const char* file : {"Sprites/UI/panel.svg", "Sprites/UI/slices.json", "Sprites/UI/logo.svg",
                             "Sprites/Game/black_hole.svg"}) {
        std::filesystem::create_directories((dir.path() / "assets" / file).parent_path());
        std::filesystem::copy_file(game / file, dir.path() / "assets" / file);
    }
    SDL_Surface* headless = nullptr;
    {
        auto engine = DrawnPicture(dir.path(), true);
        ASSERT_TRUE(engine->Require<Renderer>().SaveScreenshot(dir.path() / "headless.png"));
        headless = IMG_Load((dir.path() / "headless.png").string().c_str());
    }
    ASSERT_NE(headless, nullptr);
    Log::TakeCaptured();
    auto engine = DrawnPicture(dir.path(), false);
    Renderer& r = engine->Require<Renderer>();
    if (r.Headless()) GTEST_SKIP() << "no window under this video driver";
    EXPECT_NE(Log::TakeCaptured().find("drawing in a window with the software renderer: forced"), std::string::npos);
    SDL_Surface* shown = SDL_ConvertSurfaceFormat(SDL_GetWindowSurface(r.SdlWindow()), SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* want = SDL_ConvertSurfaceFormat(headless, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(want, nullptr);
    ASSERT_EQ(shown->w, want->w);
    ASSERT_EQ(shown->h, want->h);
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < want->h; ++y)
        for (int x = 0; x < want->w; ++x) {
            const auto at = [x, y](SDL_Surface* s) {
                return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4) &
                       0xFFFFFFu;
            };
            if (at(shown) != at(want) && differing++ == 0) firstX = x, firstY = y;
        }
    EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY;
    SDL_FreeSurface(shown);
    SDL_FreeSurface(want);
    SDL_FreeSurface(headless);
}

}  // namespace
}  // namespace ov::test
