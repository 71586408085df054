// The game's own frame drawn by the software renderer at 1280x720, with drawing on: the home
// screen, and level 1 with its HUD while its recorded trace flies it from the tap to the door.
//
// Every frame is drawn twice, interleaved frame by frame: first by the engine
// (Renderer::RenderNow), then by a bare SDL loop that draws the same picture the cheapest correct
// way it knows, from the draw calls the engine's frame made: every texture prepared beforehand at
// exactly the size and tint it is copied at, copied pixel for pixel; no blending where the
// prepared texture is opaque and the copy is not faded; opaque fills without blending; the
// clear skipped when an opaque copy covers the screen. The bare loop draws each frame from
// scratch (nothing kept from the previous frame's pixels), as a plain SDL program would; its
// preparation (made once per texture, like loading) is not timed. Both draw with the same SDL
// renderer on the same frame, so they share the particles' textures and the labels.
//
// Times are the drawing thread's processor time (the frame's cost, not the waits of a busy
// machine). The closing lines (read by tools/perf/table.py):
//   home screen frame: X ms
//   home screen frame / cheapest SDL drawing: R      (median of the per-frame ratios)
//   level 1 frame: X ms
//   level 1 frame / cheapest SDL drawing: R
// and how far the two pictures are apart (pixels differing by more than 2 in a channel).
// `game_frame_bench --calls` also lists where the bare drawing of a frame in mid-level goes.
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
#include "BenchGame.h"
#include "app/Application.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "base/Log.h"
#include "render/DrawRecorder.h"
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
    explicit CheapestDrawing(SDL_Renderer* sdl) : sdl_(sdl) {}
    ~CheapestDrawing() {
        for (auto& [k, p] : prepared_) SDL_DestroyTexture(p.texture);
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
    std::map<Key, Texture> prepared_;
};

struct Samples {
    std::vector<double> engine, bare, ratio;
    std::vector<double> calls, fromStaticLayer;
    int worstDiff = 0;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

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

/// Draws the current frame both ways and keeps the times.
void MeasureFrame(ov::Renderer& renderer, CheapestDrawing& bare, Samples& s, long index,
                  std::vector<ov::DrawCall>* keep = nullptr) {
    SDL_Renderer* sdl = renderer.SdlRenderer();
    ov::DrawRecorder recorder;
    auto engineFrame = [&] {
        recorder.calls.clear();
        ov::DrawRecorder::Attach(&recorder);
        const double t0 = ThreadMs();
        renderer.RenderNow();
        SDL_RenderFlush(sdl);
        const double t = ThreadMs() - t0;
        ov::DrawRecorder::Attach(nullptr);
        return t;
    };
    auto bareFrame = [&] {
        const double t0 = ThreadMs();
        bare.Draw(recorder.calls);
        SDL_RenderFlush(sdl);
        return ThreadMs() - t0;
    };
    // The bare side draws from this frame's calls, so it goes second; frames alternate the two.
    const bool check = index % 50 == 0;
    const double e = engineFrame();
    const std::vector<Uint32> picture = check ? Pixels(sdl) : std::vector<Uint32>{};
    bare.Prepare(recorder.calls);
    const double b = bareFrame();
    if (check) s.worstDiff = std::max(s.worstDiff, Differing(picture, Pixels(sdl)));
    if (keep) *keep = recorder.calls;
    s.calls.push_back(static_cast<double>(recorder.calls.size()));
    s.fromStaticLayer.push_back(static_cast<double>(renderer.StaticLayerCalls()));
    s.engine.push_back(e);
    s.bare.push_back(b);
    s.ratio.push_back(b > 0 ? e / b : 0);
}

void Report(const char* what, const Samples& s) {
    std::printf("%s frame: %.2f ms (median of %zu frames)\n", what, Median(s.engine), s.engine.size());
    std::printf("%s frame, cheapest SDL drawing: %.2f ms\n", what, Median(s.bare));
    std::printf("%s frame / cheapest SDL drawing: %.3f\n", what, Median(s.ratio));
    std::printf("%s frame, pixels differing between the two pictures: %d at most\n", what, s.worstDiff);
    std::printf("%s frame, draw calls: %.0f, of which copied as one picture from the static layer: %.0f (medians)\n",
                what, Median(s.calls), Median(s.fromStaticLayer));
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
    const bool profile = argc > 1 && std::string(argv[1]) == "--calls";
    return RunBenchGame("game_frame_bench", [&](ov::Application& app) {
        g_app = &app;
        ov::Renderer* renderer = app.engine().Find<ov::Renderer>();
        if (!renderer || !renderer->SdlRenderer()) return 1;
        CheapestDrawing bare(renderer->SdlRenderer());
        // A first launch as a player meets it: the consent dialog accepted, on as a guest.
        Exec("frames 128");
        Exec("click ConsentDialog/Panel/Buttons/em-ov-consent-button-ok");
        Exec("click \"UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel/GuestBtn\"");
        Exec("frames 10");
        renderer->RenderNow();  // the home screen's first frame makes its textures
        Samples home;
        for (long i = 0; i < kHomeFrames; ++i) {
            Exec("frames 1");
            MeasureFrame(*renderer, bare, home, i);
        }
        Samples level;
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
                MeasureFrame(*renderer, bare, level, index, index == 900 ? &middle : nullptr);
                ++index;
            }
        }
        if (profile) {
            // Where the bare drawing of a frame in the middle of the level goes, dearest first.
            std::map<std::string, double> spent;
            for (int k = 0; k < 20; ++k) bare.Draw(middle, &spent);
            std::vector<std::pair<double, std::string>> dearest;
            for (const auto& [what, ms] : spent) dearest.push_back({ms / 20, what});
            std::sort(dearest.rbegin(), dearest.rend());
            for (size_t k = 0; k < dearest.size() && k < 15; ++k)
                std::printf("  %.3f ms  %s\n", dearest[k].first, dearest[k].second.c_str());
        }
        Report("home screen", home);
        Report("level 1", level);
        return home.engine.empty() || level.engine.empty() ? 1 : 0;
    });
}
