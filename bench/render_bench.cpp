// One rendered frame of a play-sized scene (200 world sprites, 10 labels, software renderer at
// 1280x720) through the engine, against a bare SDL loop that draws the same textures at the same
// places. The ratio printed at the end is the engine's overhead. Also: what unchanged labels
// cost per frame, in the text cache and in the painter's label textures.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "TimeCapture.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Engine.h"
#include "app/EngineSetup.h"
#include "scene/GameObject.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"
#include "render/Camera.h"
#include "render/Painter.h"
#include "render/Renderer.h"
#include "render/SpriteDraw.h"
#include "render/SpriteRenderer.h"
#include "render/TextTextureCache.h"
#include "render/TextureCache.h"
#include "text/TextCache.h"
#include "text/TextStyle.h"

namespace {

using namespace ov;

// Draws one generated layout of sprites and labels through two routes and times both. Layout,
// Labels and LabelStyle are the shared source: World turns them into engine objects and an
// overlay, while BM_BareSdlFrame turns them into a sorted list of SDL copies. TheWorld keeps one
// engine alive across the benchmarks, and the bare run also borrows its camera view and asset
// lookup. Two smaller benchmarks time label lookups alone. main runs them all and divides the two
// frame times, so a change to the scene has to reach both routes or the ratio loses its meaning.
const char* const kSprites[] = {"Sprites/Game/player_body", "Sprites/Game/saw",   "Sprites/Game/spike",
                                "Sprites/Game/wall",        "Sprites/Game/cloud", "Sprites/Game/shield",
                                "Sprites/Game/checkpoint",  "Sprites/Game/door",  "Sprites/Game/particle_star",
                                "Sprites/Game/moving_block"};
constexpr int kSpriteCount = 200;
constexpr int kLabelCount = 10;
// Sizes the engine's output, the camera view and the bare loop's surface alike, so both routes
// fill the same number of pixels.
constexpr int kWidth = 1280, kHeight = 720;

// One sprite of the layout, with its centre in world units and its angle in degrees.
struct Placed {
    std::string sprite;
    Vec3 position;
    float size;  // world units, square
    float angle;
};

// The fixed seed makes every call return the same list, which lets World and the bare loop call it
// separately and still agree. Each fourth sprite is turned by i * 7 % 360 degrees: sprite 52 gets
// 364 % 360 = 4, and sprite 0 gets 0, so it counts as unrotated.
std::vector<Placed> Layout() {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> x(-12, 12), y(-6.5f, 6.5f), s(0.5f, 1.5f);
    std::vector<Placed> out;
    for (int i = 0; i < kSpriteCount; ++i)
        out.push_back({kSprites[i % 10], {x(rng), y(rng), 0}, s(rng), i % 4 == 0 ? float(i * 7 % 360) : 0.0f});
    return out;
}

// Boxes fall in two columns and five rows, the row coming from integer division. Label 7 reads
// "Level 8  00:17" and sits at x = 40 + 640 = 680, y = 40 + 3 * 120 = 400.
std::vector<std::pair<std::string, Rect>> Labels() {
    std::vector<std::pair<std::string, Rect>> out;
    for (int i = 0; i < kLabelCount; ++i)
        out.push_back({"Level " + std::to_string(i + 1) + "  00:" + std::to_string(10 + i),
                       Rect{40.0f + (i % 2) * 640, 40.0f + (i / 2) * 120, 400, 80}});
    return out;
}

TextStyle LabelStyle() {
    TextStyle s;
    s.size = 34;
    s.bold = true;
    s.shadow = true;
    return s;
}

/// An engine with the renderer and the scene above, shared by the benchmarks.
struct World {
    // The process id in the folder name keeps two runs at the same time from sharing, and
    // deleting, one data folder.
    std::filesystem::path dataDir;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;

    World() {
        dataDir = std::filesystem::temp_directory_path() / ("orvantis-render-bench-" + std::to_string(::getpid()));
        Log::SetQuiet(true);
        engine = EngineSetup{.dataDir = dataDir,
                             .assetsDir = ORVANTIS_SOURCE_ASSETS,
                             .parts = {EnginePart::Renderer},
                             .width = kWidth,
                             .height = kHeight}
                     .Build();
        renderer = engine->Find<Renderer>();
        GameObject* cam = engine->scene().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->SetLocalPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 6.75f;
        int i = 0;
        for (const Placed& p : Layout()) {
            GameObject* o = engine->scene().CreateObject("sprite " + std::to_string(i));
            o->SetLocalPosition(p.position);
            o->SetLocalEulerAngles({0, 0, p.angle});
            auto* sr = o->AddComponent<SpriteRenderer>();
            sr->sprite = p.sprite;
            sr->size = {p.size, p.size};
            // i goes up here, after the name has used it, so the orders cycle 0, 1, 2 in layout
            // order. The bare loop repeats this cycle for its own sort.
            sr->sortingOrder = i++ % 3;
        }
        const auto labels = Labels();
        const TextStyle style = LabelStyle();
        // Labels and style are captured by value because the overlay runs on later frames, when
        // the constructor's locals are gone.
        renderer->AddOverlay(0, [labels, style](Painter& painter) {
            for (const auto& [text, box] : labels) painter.DrawText(text, style, box);
        });
        renderer->RenderNow();  // warm every cache
    }
    ~World() {
        // The engine goes first, so it is no longer running on the folder when that is removed.
        // The renderer and camera pointers are not to be used after this.
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
};

// Built on first use and kept until the program exits, so repeated calls of a benchmark function
// don't pay for the set-up again.
World& TheWorld() {
    static World world;
    return world;
}

void BM_EngineFrame(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) w.renderer->RenderNow();
    state.SetLabel(w.renderer->DriverName());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

/// The same picture straight through SDL: textures made by the same cache (same rasters),
/// destinations worked out once, sorted as the engine sorts them.
void BM_BareSdlFrame(benchmark::State& state) {
    World& w = TheWorld();  // for the asset paths and fonts
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    TextureCache textures(sdl, [&](std::string_view p, std::string_view ext) {
        return w.engine->templates().ResolveFile(p, ext);
    });
    TextCache text;
    TextTextureCache labels(sdl, text);
    const WorldView view = w.camera->View({kWidth, kHeight});

    struct Draw {
        const SpriteImage* img;
        Rect dst;
        float angle;
        int order;
    };
    std::vector<Draw> draws;
    int i = 0;
    for (const Placed& p : Layout()) {
        // The target size in pixels over the longer native side gives the scale to ask for: a
        // sprite 75 pixels wide on screen with a 150 pixel original asks for 0.5.
        const float px = p.size * view.pixelsPerUnit;
        const Vec2 native = textures.NativeSize(p.sprite);
        const SpriteImage* img = textures.Get(p.sprite, px / std::max(native.x, native.y));
        const Vec2 at = view.ToScreen(p.position.xy());
        // Positions are centres but SDL rectangles start at the top left, hence the shift by half
        // the size.
        draws.push_back({img, {at.x - px / 2, at.y - px / 2, px, px}, p.angle, i++ % 3});
    }
    // The sort must be stable: sprites of equal order overlap in layout order, so 0, 3, 6 and so
    // on come first, then 1, 4, 7.
    std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) { return a.order < b.order; });
    const auto texts = Labels();
    const TextStyle style = LabelStyle();

    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 28, 24, 56, 255);
        SDL_RenderClear(sdl);
        for (const Draw& d : draws) {
            if (!d.img) continue;
            SDL_SetTextureColorMod(d.img->texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(d.img->texture, 255);
            const SDL_FRect r{d.dst.x, d.dst.y, d.dst.w, d.dst.h};
            if (d.angle == 0) {
                SDL_RenderCopyF(sdl, d.img->texture, nullptr, &r);
            } else {
                const SDL_FPoint c{d.dst.w / 2, d.dst.h / 2};
                // SDL turns clockwise for positive angles, so the sign is flipped to turn
                // counter-clockwise. The centre is relative to the destination rectangle.
                SDL_RenderCopyExF(sdl, d.img->texture, nullptr, &r, -d.angle, &c, SDL_FLIP_NONE);
            }
        }
        for (const auto& [s, box] : texts) {
            // Looked up inside the timed loop, unlike the sprite images, so the baseline includes
            // the cost of finding each label.
            const LabelTexture* l = labels.Get(s, style, int(box.w), int(box.h));
            const SDL_Rect r{int(box.x) + l->offset.x, int(box.y) + l->offset.y, l->width, l->height};
            SDL_RenderCopy(sdl, l->texture, nullptr, &r);
        }
        // SDL may queue draw calls; flushing makes the software renderer carry them out within the
        // iteration being timed.
        SDL_RenderFlush(sdl);
    }
    // Both caches are locals that outlive the renderer, so they are reset while it still exists.
    // The surface is freed last because the renderer draws into it.
    labels.Reset(nullptr);
    textures.Reset(nullptr);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMicrosecond);

/// Ten unchanged labels asked of the text cache each frame (all hits: hashing and lookup).
void BM_TextCacheUnchangedLabels(benchmark::State& state) {
    TextCache& text = TheWorld().renderer->text();
    const auto labels = Labels();
    const TextStyle style = LabelStyle();
    for (auto _ : state)
        for (const auto& [s, box] : labels) benchmark::DoNotOptimize(text.Render(s, style, int(box.w), int(box.h)));
    state.SetItemsProcessed(state.iterations() * kLabelCount);
}
BENCHMARK(BM_TextCacheUnchangedLabels)->Unit(benchmark::kMicrosecond);

/// The painter's side: ten unchanged labels found among the label textures.
void BM_LabelTexturesUnchanged(benchmark::State& state) {
    TextCache text;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    {
        // The inner scope destroys this cache before its renderer. It starts empty, so the first
        // pass, which is timed too, has to fill it.
        TextTextureCache cache(sdl, text);
        const auto labels = Labels();
        const TextStyle style = LabelStyle();
        for (auto _ : state)
            for (const auto& [s, box] : labels) benchmark::DoNotOptimize(cache.Get(s, style, int(box.w), int(box.h)));
        state.SetItemsProcessed(state.iterations() * kLabelCount);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_LabelTexturesUnchanged)->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TimeCapture times;
    benchmark::RunSpecifiedBenchmarks(&times);
    const double engine = times.Nanos("BM_EngineFrame"), bare = times.Nanos("BM_BareSdlFrame");
    // Skipped unless both times are positive, which also rules out dividing by zero. With 3.0 ms
    // against 2.4 ms it prints 1.250.
    if (engine > 0 && bare > 0) std::printf("engine frame / bare SDL frame: %.3f\n", engine / bare);
    benchmark::Shutdown();
    return 0;
}
