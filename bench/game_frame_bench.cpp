// The game's own frame drawn by the software renderer, with drawing on: the home screen, and
// level 1 with its HUD while its recorded trace flies it from the tap to the door; at 1280x720,
// or at another size (`--size 2340x1080`, a phone's).
//
// The engine draws only what a frame changes from the one on screen (the whole frame when most
// of it changes). Every frame is measured against three bare SDL drawings of the same calls,
// interleaved frame by frame, each into a screen-sized target of its own (the engine's frame is
// left as the engine keeps it):
//   - the same work: the engine's changed rectangles only, each drawn from its clear up, the
//     cheapest correct way (below); this is the baseline of the ratio;
//   - the whole frame from scratch the cheapest correct way, as a plain SDL program would;
//   - the floor: one screen-sized opaque picture copied, what any frame that changes the whole
//     screen costs at least.
// The cheapest correct way: every texture prepared beforehand at exactly the size and tint it is
// copied at, copied pixel for pixel; no blending where the prepared texture is opaque and the
// copy is not faded; opaque fills without blending; the clear skipped when an opaque copy covers
// the screen. Preparation (once per texture, like loading) is not timed.
//
// Times are the drawing thread's processor time (the frame's cost, not the waits of a busy
// machine). The closing lines (read by tools/perf/table.py), WxH the size:
//   level 1 frame at WxH: X ms median, Y ms p99
//   level 1 frame at WxH / the same work in SDL: R      (median of the per-frame ratios)
//   level 1 frame at WxH, floor (one screen-sized copy): X ms median, Y ms p99
// and the same for the home screen, how far the pictures are apart, and the share of frames
// drawn whole. `game_frame_bench --calls` also lists where the bare drawing of a frame in
// mid-level goes.
#include <SDL.h>


#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "BenchGame.h"
#include "app/Application.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "base/Log.h"
#include "render/DrawRecorder.h"
#include "render/FrameDiff.h"
#include "render/Renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

/// Milliseconds of processor time this thread has used: on a shared machine, time spent waiting
/// for a core is not the frame's cost.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
// A multiple of 12 frames: the level then starts in the fixed-step phase its trace was recorded in
// (1/120 s frames, 0.02 s steps), so the trace flies it to the door.
constexpr int kHomeFrames = 396;
ov::Application* g_app = nullptr;

void Exec(const std::string& line) {
    const std::string answer = g_app->driver().Execute(line);
    if (answer.find("\"ok\":true") == std::string::npos)
        std::fprintf(stderr, "game_frame_bench: \"%s\" answered %s\n", line.c_str(), answer.c_str());
}

/// The bare side: textures prepared per (source, size, tint), then one copy each.
class CheapestDrawing {
public:
    CheapestDrawing(SDL_Renderer* sdl, int width, int height) : sdl_(sdl), w_(width), h_(height) {
        target_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_);
        picture_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_);
        SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    }
    ~CheapestDrawing() {
        for (auto& [k, p] : prepared_) SDL_DestroyTexture(p.texture);
        SDL_DestroyTexture(target_);
        SDL_DestroyTexture(picture_);
    }
    /// Draws into the bare side's own target while F runs.
    template <class F>
    void OnTarget(F f) {
        SDL_Texture* before = SDL_GetRenderTarget(sdl_);
        SDL_SetRenderTarget(sdl_, target_);
        f();
        SDL_SetRenderTarget(sdl_, before);
    }
    /// The floor: one opaque screen-sized copy.
    void CopyPicture() {
        const SDL_Rect whole{0, 0, w_, h_};
        SDL_RenderCopy(sdl_, picture_, nullptr, &whole);
    }
    /// CALLS inside AREAS only, each from its clear up.
    void DrawIn(const std::vector<ov::DrawCall>& calls, const std::vector<ov::Rect>& areas) {
        for (const ov::Rect& a : areas) {
            const SDL_Rect r{int(a.x), int(a.y), int(a.w), int(a.h)};
            SDL_RenderSetClipRect(sdl_, &r);
            for (size_t i = 0; i < calls.size(); ++i) {
                const ov::DrawCall& c = calls[i];
                if (c.kind == ov::DrawCall::Kind::Clear) {
                    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(sdl_, c.color.r, c.color.g, c.color.b, c.color.a);
                    SDL_RenderFillRect(sdl_, &r);
                    continue;
                }
                if (c.kind == ov::DrawCall::Kind::Clip) {
                    SDL_Rect in = r;
                    if (c.clipOn && !SDL_IntersectRect(&c.clip, &r, &in)) in = {-10, -10, 1, 1};
                    SDL_RenderSetClipRect(sdl_, &in);
                    continue;
                }
                const SDL_Rect b = ov::FrameDiff::Bounds(c);
                if (!SDL_HasIntersection(&b, &r)) continue;
                if (c.kind == ov::DrawCall::Kind::Geometry && c.indices.size() > 12) {
                    // A batch of pieces over the screen: only those reaching into the area.
                    std::vector<int> in;
                    for (size_t t = 0; t + 2 < c.indices.size(); t += 3) {
                        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                        for (size_t k = t; k < t + 3; ++k) {
                            const SDL_FPoint p = c.vertices[size_t(c.indices[k])].position;
                            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
                            y1 = std::max(y1, p.y);
                        }
                        const SDL_Rect tb{int(x0) - 2, int(y0) - 2, int(x1 - x0) + 4, int(y1 - y0) + 4};
                        if (SDL_HasIntersection(&tb, &r))
                            in.insert(in.end(), c.indices.begin() + long(t), c.indices.begin() + long(t) + 3);
                    }
                    if (in.empty()) continue;
                    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
                    SDL_RenderGeometry(sdl_, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                                       in.data(), static_cast<int>(in.size()));
                    continue;
                }
                DrawOne(calls, i, w_, h_);
            }
        }
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    }

    /// Makes what CALLS need that is not made yet (untimed, as loading is).
    void Prepare(const std::vector<ov::DrawCall>& calls) {
        for (const ov::DrawCall& c : calls)
            if (c.kind == ov::DrawCall::Kind::Copy) Prepared(c);
    }

    /// With PROFILE, each call's time is added to it under a line describing the call.
    void Draw(const std::vector<ov::DrawCall>& calls, std::map<std::string, double>* profile = nullptr) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        for (size_t i = 0; i < calls.size(); ++i) {
            const ov::DrawCall& c = calls[i];
            const auto t0 = Clock::now();
            if (profile) SDL_RenderFlush(sdl_);
            DrawOne(calls, i, w, h);
            if (profile) {
                SDL_RenderFlush(sdl_);
                (*profile)[Describe(c)] += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            }
        }
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    }

private:
    std::string Describe(const ov::DrawCall& c) {
        char line[160];
        switch (c.kind) {
            case ov::DrawCall::Kind::Copy: {
                const Texture& t = Prepared(c);
                std::snprintf(line, sizeof line, "copy %dx%d%s%s%s", t.w, t.h, t.opaque ? " opaque" : " blended",
                              c.angle != 0 ? " turned" : "", c.color.a < 255 ? " faded" : "");
                break;
            }
            case ov::DrawCall::Kind::Fill:
                std::snprintf(line, sizeof line, "fill %dx%d alpha %d", int(c.dst.w), int(c.dst.h), c.color.a);
                break;
            case ov::DrawCall::Kind::Geometry:
                std::snprintf(line, sizeof line, "geometry %zu vertices%s", c.vertices.size(), c.texture ? " textured" : "");
                break;
            case ov::DrawCall::Kind::Clear: std::snprintf(line, sizeof line, "clear"); break;
            case ov::DrawCall::Kind::Line: std::snprintf(line, sizeof line, "line"); break;
            case ov::DrawCall::Kind::Clip: std::snprintf(line, sizeof line, "clip"); break;
        }
        return line;
    }

    void DrawOne(const std::vector<ov::DrawCall>& calls, size_t i, int w, int h) {
        const ov::DrawCall& c = calls[i];
        {
            switch (c.kind) {
                case ov::DrawCall::Kind::Clear:
                    if (i + 1 < calls.size() && CoversOpaquely(calls[i + 1], w, h)) break;
                    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(sdl_, c.color.r, c.color.g, c.color.b, c.color.a);
                    SDL_RenderClear(sdl_);
                    break;
                case ov::DrawCall::Kind::Copy: {
                    const Texture& t = Prepared(c);
                    SDL_SetTextureAlphaMod(t.texture, c.color.a);
                    SDL_SetTextureBlendMode(t.texture,
                                            t.opaque && c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    // A turned copy is filtered as the engine's is; a straight one needs no filter.
                    SDL_SetTextureScaleMode(t.texture, c.angle != 0 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
                    if (c.angle == 0 && c.flip == SDL_FLIP_NONE) {
                        const SDL_Rect d{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), t.w, t.h};
                        SDL_RenderCopy(sdl_, t.texture, nullptr, &d);
                    } else {
                        SDL_RenderCopyExF(sdl_, t.texture, nullptr, &c.dst, c.angle, &c.centre, c.flip);
                    }
                    break;
                }
                case ov::DrawCall::Kind::Fill:
                    SDL_SetRenderDrawBlendMode(sdl_, c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(sdl_, c.color.r, c.color.g, c.color.b, c.color.a);
                    SDL_RenderFillRectF(sdl_, &c.dst);
                    break;
                case ov::DrawCall::Kind::Geometry:
                    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
                    SDL_RenderGeometry(sdl_, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                                       c.indices.empty() ? nullptr : c.indices.data(), static_cast<int>(c.indices.size()));
                    break;
                case ov::DrawCall::Kind::Line:
                    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(sdl_, c.color.r, c.color.g, c.color.b, c.color.a);
                    SDL_RenderDrawLineF(sdl_, c.dst.x, c.dst.y, c.dst.w, c.dst.h);
                    break;
                case ov::DrawCall::Kind::Clip:
                    SDL_RenderSetClipRect(sdl_, c.clipOn ? &c.clip : nullptr);
                    break;
            }
        }
    }

    struct Texture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool opaque = false;
    };
    using Key = std::tuple<SDL_Texture*, int, int, int, int, int, int, Uint8, Uint8, Uint8>;

    // The software renderer puts a copy at the whole pixels its rectangle truncates to.
    static int Whole(float v) { return static_cast<int>(v); }

    bool CoversOpaquely(const ov::DrawCall& c, int w, int h) {
        if (c.kind != ov::DrawCall::Kind::Copy || c.angle != 0 || c.color.a != 255) return false;
        if (Whole(c.dst.x) > 0 || Whole(c.dst.y) > 0 || Whole(c.dst.x) + Whole(c.dst.w) < w ||
            Whole(c.dst.y) + Whole(c.dst.h) < h)
            return false;
        return Prepared(c).opaque;
    }

    const Texture& Prepared(const ov::DrawCall& c) {
        const SDL_Rect src = c.wholeTexture ? SDL_Rect{-1, -1, -1, -1} : c.src;
        const int w = std::max(1, Whole(c.dst.w)), h = std::max(1, Whole(c.dst.h));
        const Key key{c.texture, src.x, src.y, src.w, src.h, w, h, c.color.r, c.color.g, c.color.b};
        auto it = prepared_.find(key);
        if (it != prepared_.end()) return it->second;
        Texture t;
        t.w = w;
        t.h = h;
        t.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        SDL_Texture* before = SDL_GetRenderTarget(sdl_);
        SDL_SetRenderTarget(sdl_, t.texture);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
        SDL_RenderClear(sdl_);
        Uint8 r, g, b, a;
        SDL_BlendMode mode;
        SDL_ScaleMode scale;
        SDL_GetTextureColorMod(c.texture, &r, &g, &b);
        SDL_GetTextureAlphaMod(c.texture, &a);
        SDL_GetTextureBlendMode(c.texture, &mode);
        SDL_GetTextureScaleMode(c.texture, &scale);
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, 255);
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
        SDL_RenderCopy(sdl_, c.texture, c.wholeTexture ? nullptr : &c.src, nullptr);
        std::vector<Uint32> pixels(static_cast<size_t>(w) * h);
        SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
        t.opaque = std::all_of(pixels.begin(), pixels.end(), [](Uint32 p) { return (p >> 24) == 255; });
        SDL_SetTextureColorMod(c.texture, r, g, b);
        SDL_SetTextureAlphaMod(c.texture, a);
        SDL_SetTextureBlendMode(c.texture, mode);
        SDL_SetTextureScaleMode(c.texture, scale);
        SDL_SetRenderTarget(sdl_, before);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
        return prepared_.emplace(key, t).first->second;
    }

    SDL_Renderer* sdl_;
    int w_, h_;
    SDL_Texture* target_ = nullptr;
    SDL_Texture* picture_ = nullptr;
    std::map<Key, Texture> prepared_;
};

struct Samples {
    std::vector<double> engine, same, bare, floor, ratio;
    std::vector<double> calls, fromStaticLayer;
    int worstDiff = 0;
    long whole = 0;
};

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}
double Median(const std::vector<double>& v) { return Quantile(v, 0.5); }

std::vector<Uint32> Pixels(SDL_Renderer* sdl) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    std::vector<Uint32> out(static_cast<size_t>(w) * h);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
    return out;
}

int Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = static_cast<int>((a[i] >> shift) & 255) - static_cast<int>((b[i] >> shift) & 255);
            if (d > 2 || d < -2) {
                ++n;
                break;
            }
        }
    }
    return n;
}

/// Draws the current frame every way and keeps the times.
void MeasureFrame(ov::Renderer& renderer, CheapestDrawing& bare, Samples& s, long index,
                  std::vector<ov::DrawCall>* keep = nullptr) {
    SDL_Renderer* sdl = renderer.SdlRenderer();
    ov::DrawRecorder recorder;
    auto timed = [&](auto f) {
        const double t0 = ThreadMs();
        f();
        SDL_RenderFlush(sdl);
        return ThreadMs() - t0;
    };
    // The bare side draws from this frame's calls, so it goes second; frames alternate them. The
    // calls are the renderer's own list of the frame on screen: a recorder attached meanwhile
    // would be given a copy of each, which the game never pays for.
    const double e = timed([&] { renderer.RenderNow(); });
    recorder.calls = renderer.ShownCalls();
    const std::vector<ov::Rect> areas = renderer.LastAreas();
    const int sw = static_cast<int>(renderer.ScreenSize().x), sh = static_cast<int>(renderer.ScreenSize().y);
    const bool whole = areas.size() == 1 && int(areas[0].w) == sw && int(areas[0].h) == sh;
    bare.Prepare(recorder.calls);
    const bool check = index % 50 == 0;
    const std::vector<Uint32> picture = check ? Pixels(sdl) : std::vector<Uint32>{};
    double same = 0, full = 0, floor = 0;
    bare.OnTarget([&] {
        full = timed([&] { bare.Draw(recorder.calls); });
        if (check) s.worstDiff = std::max(s.worstDiff, Differing(picture, Pixels(sdl)));
        same = whole ? full : timed([&] { bare.DrawIn(recorder.calls, areas); });
        floor = timed([&] { bare.CopyPicture(); });
    });
    if (keep) *keep = recorder.calls;
    s.calls.push_back(static_cast<double>(recorder.calls.size()));
    s.fromStaticLayer.push_back(static_cast<double>(renderer.StaticLayerCalls()));
    s.whole += whole;
    if (areas.empty()) return;  // nothing changed: nothing drawn by either
    s.engine.push_back(e);
    s.same.push_back(same);
    s.bare.push_back(full);
    s.floor.push_back(floor);
    s.ratio.push_back(same > 0 ? e / same : 0);
}

void Report(const std::string& what, const Samples& s) {
    const char* w = what.c_str();
    std::printf("%s: %.2f ms median, %.2f ms p99 (%zu frames that changed, %ld drawn whole)\n", w, Median(s.engine),
                Quantile(s.engine, 0.99), s.engine.size(), s.whole);
    std::printf("%s, the same work in SDL: %.2f ms median, %.2f ms p99\n", w, Median(s.same), Quantile(s.same, 0.99));
    std::printf("%s / the same work in SDL: %.3f\n", w, Median(s.ratio));
    std::printf("%s, whole frame from scratch in SDL: %.2f ms median, %.2f ms p99\n", w, Median(s.bare),
                Quantile(s.bare, 0.99));
    std::printf("%s, floor (one screen-sized copy): %.2f ms median, %.2f ms p99\n", w, Median(s.floor),
                Quantile(s.floor, 0.99));
    std::printf("%s, pixels differing between the engine's and the whole bare picture: %d at most\n", w, s.worstDiff);
    std::printf("%s, draw calls: %.0f, of which copied as one picture from the static layer: %.0f (medians)\n", w,
                Median(s.calls), Median(s.fromStaticLayer));
}

std::vector<std::string> TraceAfterLoad(int level) {
    const std::filesystem::path file = std::filesystem::path(ORVANTIS_SOURCE_ASSETS).parent_path() / "tests" /
                                       "traces" / ("level" + std::to_string(level) + ".drive");
    std::ifstream in(file);
    std::vector<std::string> lines;
    bool started = false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("load ", 0) == 0) started = true;
        if (started) lines.push_back(line);
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    bool profile = false;
    int width = 1280, height = 720;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--calls") profile = true;
        if (a == "--size" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) {
            std::fprintf(stderr, "game_frame_bench: --size takes WxH\n");
            return 2;
        }
    }
    const std::string at = " at " + std::to_string(width) + "x" + std::to_string(height);
    return RunBenchGame(
        "game_frame_bench",
        [&](ov::Application& app) {
            g_app = &app;
            ov::Renderer* renderer = app.engine().Find<ov::Renderer>();
            if (!renderer || !renderer->SdlRenderer()) return 1;
            CheapestDrawing bare(renderer->SdlRenderer(), width, height);
            // A first launch as a player meets it: the consent dialog accepted, on as a guest.
            Exec("frames 128");
            Exec("click ConsentDialog/Panel/Buttons/em-ov-consent-button-ok");
            Exec("click \"UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel/GuestBtn\"");
            Exec("frames 10");
            renderer->RenderNow();  // the home screen's first frame makes its textures
            Samples home;
            const uint64_t labels0 = renderer->LabelTexturesMade();
            for (long i = 0; i < kHomeFrames; ++i) {
                Exec("frames 1");
                MeasureFrame(*renderer, bare, home, i);
            }
            const uint64_t labels1 = renderer->LabelTexturesMade();
            Samples level, finish;
            long index = 0;
            std::vector<ov::DrawCall> middle;
            for (const std::string& line : TraceAfterLoad(1)) {
                int n = 0;
                if (std::sscanf(line.c_str(), "frames %d", &n) != 1) {
                    Exec(line);
                    continue;
                }
                for (int k = 0; k < n; ++k) {
                    Exec("frames 1");
                    // A frame in the middle of the run is kept for the list of the dearest calls.
                    // From the door on, the level complete screen (its confetti over the whole screen) is
                    // a row of its own.
                    const bool done = app.engine().scene().Find("UICanvas/UILevelFinish") != nullptr;
                    MeasureFrame(*renderer, bare, done ? finish : level, index, index == 900 ? &middle : nullptr);
                    ++index;
                }
            }
            if (profile) {
                // Where the bare drawing of a frame in the middle of the level goes, dearest first.
                std::map<std::string, double> spent;
                bare.OnTarget([&] {
                    for (int k = 0; k < 20; ++k) bare.Draw(middle, &spent);
                });
                std::vector<std::pair<double, std::string>> dearest;
                for (const auto& [what, ms] : spent) dearest.push_back({ms / 20, what});
                std::sort(dearest.rbegin(), dearest.rend());
                for (size_t k = 0; k < dearest.size() && k < 15; ++k)
                    std::printf("  %.3f ms  %s\n", dearest[k].first, dearest[k].second.c_str());
            }
            std::printf(
                "label textures made: %llu on the home screen (%ld frames), %llu in level 1 and its end (%ld frames); "
                "glyphs in the atlas: %zu\n",
                static_cast<unsigned long long>(labels1 - labels0), static_cast<long>(kHomeFrames),
                static_cast<unsigned long long>(renderer->LabelTexturesMade() - labels1), index,
                renderer->AtlasGlyphs());
            Report("home screen frame" + at, home);
            Report("level 1 frame" + at, level);
            Report("level complete frame" + at, finish);
            return home.engine.empty() || level.engine.empty() || finish.engine.empty() ? 1 : 0;
        },
        width, height);
}
