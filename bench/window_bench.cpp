// The game in a real window against a bare SDL program doing the same job, measured A/B
// interleaved (the side that goes first alternates by round) under one virtual X server; medians
// are printed as machine-readable lines:
//
//   window start: X ms (bare software window drawing level 1's first frame: Y ms)
//                                                              spawn to the first presented frame
//   window start, first in its data folder: X ms               round 1: no rasters kept yet
//   idle home screen CPU: X % (bare event loop: Y %)           a core's share while left alone
//   click to level 1 on screen: X ms (first in its data folder: Y ms)   `load 1` to its first frame shown
//   level 1 frame CPU, game / the same frames in bare SDL software: R (X ms, Y ms a frame)
//   peak RSS, game / bare SDL software holding the same pictures: R (X MB, Y MB; N pictures, M MB of pixels)
//
// The bare program draws what the game draws, with the renderer the game draws with where there
// is no GPU: SDL's software renderer on an ARGB8888 frame, the changed rectangles copied to the
// window and only those shown. Its frames are level 1's own: before the rounds, the game flies
// level 1's trace headless with drawing on (`window_bench --record FILE`), and every frame's draw
// calls after the tap are written down with the rectangles the frame changed and every picture
// they draw from, as pixels. The bare program holds those pictures as textures of the same sizes
// (the game's decoded pictures on screen) and plays the 600 frames at the game's 120 Hz target,
// each drawn only inside its changed rectangles with plain SDL calls; left alone it draws nothing.
// The game keeps its large rasters in the data folder: the first round makes them (the start of
// a fresh install), later rounds read them back (every start after it); the median is of the
// latter kind, the first is printed beside it.
// Without a display the benchmark runs itself again under xvfb-run.
//
//   window_bench [--rounds N]
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <map>
#include <vector>

#include "app/Application.h"
#include "base/Log.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "render/DrawRecorder.h"
#include "render/FrameDiff.h"
#include "render/Renderer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

/// A child process with its standard input and output on pipes.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        start_ = Clock::now();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            close(in[1]);
            close(out[0]);
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toChild_ = fdopen(in[1], "w");
        fromChild_ = fdopen(out[0], "r");
    }
    ~Child() {
        if (toChild_) fclose(toChild_);
        if (fromChild_) fclose(fromChild_);
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    Clock::time_point started() const { return start_; }
    /// Sends LINE and returns the answer line ("" when the child has gone).
    std::string Ask(const std::string& line) {
        if (!toChild_ || !fromChild_) return {};
        std::fprintf(toChild_, "%s\n", line.c_str());
        std::fflush(toChild_);
        return ReadLine();
    }
    std::string ReadLine() {
        std::string s;
        for (int c; (c = std::fgetc(fromChild_)) != EOF && c != '\n';) s += static_cast<char>(c);
        return s;
    }
    /// CPU seconds used so far, every thread included.
    double CpuSeconds() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t close = text.rfind(')');
        if (close == std::string::npos) return 0;
        std::istringstream fields(text.substr(close + 2));
        std::string f;
        double utime = 0, stime = 0;
        for (int i = 3; fields >> f; ++i) {
            if (i == 14) utime = std::stod(f);
            if (i == 15) {
                stime = std::stod(f);
                break;
            }
        }
        return (utime + stime) / double(sysconf(_SC_CLK_TCK));
    }
    /// Peak resident memory in MB (VmHWM).
    double PeakRssMb() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
        return 0;
    }

private:
    pid_t pid_ = -1;
    FILE* toChild_ = nullptr;
    FILE* fromChild_ = nullptr;
    Clock::time_point start_;
};

/// A number member of a one-line JSON answer, or -1.
double Member(const std::string& answer, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const size_t at = answer.find(key);
    return at == std::string::npos ? -1 : std::atof(answer.c_str() + at + key.size());
}

struct Round {
    double startMs = 0, idleCpu = 0, loadFrameMs = 0, playCpuPerFrameMs = 0, peakRssMb = 0;
    double idleFrames = 0;  // frames the game ran while left alone
};

// ---- the recording: level 1's frames as the game draws them ----
//
// The game flies level 1's trace headless with the software renderer drawing every frame, as a
// window does, and the calls of each frame after the tap (the renderer's own list) are written
// down with the rectangles the frame changed, and every picture they draw from, as pixels. The
// bare program below draws those frames again.

constexpr uint32_t kRecordMagic = 0x4f564652;  // "OVFR"
constexpr int kRecordedFrames = 600;

template <class T>
void Put(std::vector<char>& out, const T& v) {
    const char* p = reinterpret_cast<const char*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}
template <class T>
bool Get(FILE* in, T& v) {
    return std::fread(&v, sizeof v, 1, in) == 1;
}

/// The pixels of T (any texture of the software renderer), as ARGB8888 rows.
std::vector<Uint32> ReadTexture(SDL_Renderer* sdl, SDL_Texture* t, int& w, int& h) {
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    SDL_Texture* target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Texture* before = SDL_GetRenderTarget(sdl);
    SDL_SetRenderTarget(sdl, target);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    Uint8 r, g, b, a;
    SDL_BlendMode mode;
    SDL_ScaleMode scale;
    SDL_GetTextureColorMod(t, &r, &g, &b);
    SDL_GetTextureAlphaMod(t, &a);
    SDL_GetTextureBlendMode(t, &mode);
    SDL_GetTextureScaleMode(t, &scale);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    SDL_RenderCopy(sdl, t, nullptr, nullptr);
    std::vector<Uint32> pixels(static_cast<size_t>(w) * h);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    SDL_SetTextureColorMod(t, r, g, b);
    SDL_SetTextureAlphaMod(t, a);
    SDL_SetTextureBlendMode(t, mode);
    SDL_SetTextureScaleMode(t, scale);
    SDL_SetRenderTarget(sdl, before);
    SDL_DestroyTexture(target);
    return pixels;
}

int RecordMain(const std::string& file) {
    std::string dir = "/tmp/window_bench_record_XXXXXX";
    if (!mkdtemp(dir.data())) return 1;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ov::Log::SetQuiet(true);
    ov::AppOptions options;
    options.headless = true;
    options.renderEveryFrame = true;  // as a window draws: every frame, only what it changed
    options.region = "USA";
    options.dataDir = dir;
    options.assetsDir = ov::AppOptions::DefaultAssetsDir();
    std::map<SDL_Texture*, int32_t> ids;
    struct Picture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::vector<Uint32> pixels;
        int lastFrame = 0;
    };
    std::vector<Picture> pictures;
    std::vector<char> frames;
    int recorded = 0;
    {
        ov::Application app(options);
        app.Start();
        ov::Renderer* renderer = app.engine().Find<ov::Renderer>();
        if (!renderer || !renderer->SdlRenderer()) return 1;
        const fs::path trace = fs::path(ORVANTIS_SOURCE_ASSETS).parent_path() / "tests" / "traces" / "level1.drive";
        std::ifstream in(trace);
        bool tapped = false;
        auto idOf = [&](SDL_Texture* t) -> int32_t {
            if (!t) return -1;
            auto [it, added] = ids.emplace(t, static_cast<int32_t>(ids.size()));
            if (added) {
                Picture p;
                p.texture = t;
                p.pixels = ReadTexture(renderer->SdlRenderer(), t, p.w, p.h);
                pictures.push_back(std::move(p));
            }
            pictures[it->second].lastFrame = recorded;
            return it->second;
        };
        auto note = [&] {
            const std::vector<ov::Rect>& areas = renderer->LastAreas();
            const std::vector<ov::DrawCall>& calls = renderer->ShownCalls();
            Put(frames, uint32_t(areas.size()));
            for (const ov::Rect& a : areas) Put(frames, SDL_Rect{int(a.x), int(a.y), int(a.w), int(a.h)});
            Put(frames, uint32_t(areas.empty() ? 0 : calls.size()));
            if (areas.empty()) return;
            for (const ov::DrawCall& c : calls) {
                Put(frames, int32_t(c.kind));
                Put(frames, idOf(c.texture));
                Put(frames, uint8_t(c.wholeTexture));
                Put(frames, c.src);
                Put(frames, c.dst);
                Put(frames, c.angle);
                Put(frames, c.centre);
                Put(frames, int32_t(c.flip));
                Put(frames, c.color);
                Put(frames, int32_t(c.blend));
                Put(frames, int32_t(c.scale));
                Put(frames, uint8_t(c.clipOn));
                Put(frames, c.clip);
                Put(frames, ov::FrameDiff::Bounds(c));
                Put(frames, uint32_t(c.vertices.size()));
                for (const SDL_Vertex& v : c.vertices) Put(frames, v);
                Put(frames, uint32_t(c.indices.size()));
                for (int i : c.indices) Put(frames, int32_t(i));
            }
        };
        for (std::string line; std::getline(in, line) && recorded < kRecordedFrames;) {
            if (line.empty() || line[0] == '#') continue;
            tapped = tapped || line.rfind("tap ", 0) == 0;
            int n = 0;
            if (!tapped || std::sscanf(line.c_str(), "frames %d", &n) != 1) {
                const uint64_t before = app.engine().time().frameCount;
                app.driver().Execute(line);
                // A tap runs frames of its own: the last one is on screen.
                if (tapped && app.engine().time().frameCount != before) note(), ++recorded;
                continue;
            }
            for (int k = 0; k < n && recorded < kRecordedFrames; ++k, ++recorded) {
                app.driver().Execute("frames 1");
                note();
            }
        }
        // A picture still drawn in the last frame may have grown since it was first read (the
        // glyph atlas takes new glyphs as they come): read again, it is the one the frames show.
        for (Picture& p : pictures)
            if (p.lastFrame == recorded - 1) p.pixels = ReadTexture(renderer->SdlRenderer(), p.texture, p.w, p.h);
        app.engine().Shutdown();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::vector<char> textures;
    for (const Picture& p : pictures) {
        Put(textures, int32_t(p.w));
        Put(textures, int32_t(p.h));
        const char* bytes = reinterpret_cast<const char*>(p.pixels.data());
        textures.insert(textures.end(), bytes, bytes + p.pixels.size() * 4);
    }
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return 1;
    const uint32_t header[4] = {kRecordMagic, 1280, 720, static_cast<uint32_t>(pictures.size())};
    std::fwrite(header, sizeof header, 1, out);
    std::fwrite(textures.data(), 1, textures.size(), out);
    const uint32_t count = static_cast<uint32_t>(recorded);
    std::fwrite(&count, sizeof count, 1, out);
    std::fwrite(frames.data(), 1, frames.size(), out);
    return std::fclose(out) == 0 && recorded > 0 ? 0 : 1;
}

// ---- the bare side: one program answering "idle S", "play N" and "quit" on standard input ----
//
// An SDL window drawn as the game draws one where there is no GPU: SDL's software renderer on a
// frame of ARGB8888 pixels, the changed rectangles copied to the window's surface and only those
// shown. It holds every picture of the recording as a texture of the same size (the same decoded
// pictures the frames draw from), and plays the recorded frames at the game's 120 Hz target: each
// frame's calls drawn only inside the rectangles that frame changed, as plain SDL calls. A frame
// is read from the file when it is drawn, so the frames' lists take no memory of their own.

struct BareCall {
    int32_t kind = 0, texture = -1, flip = 0, blend = 0, scale = 0;
    uint8_t wholeTexture = 1, clipOn = 0;
    SDL_Rect src{}, clip{}, bounds{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_FPoint centre{};
    SDL_Color color{};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

class BareFrames {
public:
    bool Open(const std::string& file, SDL_Renderer* sdl) {
        in_ = std::fopen(file.c_str(), "rb");
        uint32_t header[4];
        if (!in_ || std::fread(header, sizeof header, 1, in_) != 1 || header[0] != kRecordMagic) return false;
        for (uint32_t i = 0; i < header[3]; ++i) {
            int32_t w = 0, h = 0;
            if (!Get(in_, w) || !Get(in_, h)) return false;
            std::vector<Uint32> pixels(static_cast<size_t>(w) * h);
            if (std::fread(pixels.data(), 4, pixels.size(), in_) != pixels.size()) return false;
            SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
            SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
            textures_.push_back(t);
            pixelBytes_ += pixels.size() * 4;
        }
        if (!Get(in_, frames_)) return false;
        first_ = std::ftell(in_);
        return frames_ > 0;
    }
    size_t Pictures() const { return textures_.size(); }
    double PictureMb() const { return double(pixelBytes_) / (1024.0 * 1024.0); }

    /// The next recorded frame (the first again after the last).
    bool Next(std::vector<SDL_Rect>& areas, std::vector<BareCall>& calls) {
        if (read_ == frames_) {
            std::fseek(in_, first_, SEEK_SET);
            read_ = 0;
        }
        ++read_;
        uint32_t n = 0;
        if (!Get(in_, n)) return false;
        areas.resize(n);
        for (SDL_Rect& a : areas)
            if (!Get(in_, a)) return false;
        if (!Get(in_, n)) return false;
        calls.resize(n);
        for (BareCall& c : calls) {
            uint32_t count = 0;
            if (!Get(in_, c.kind) || !Get(in_, c.texture) || !Get(in_, c.wholeTexture) || !Get(in_, c.src) ||
                !Get(in_, c.dst) || !Get(in_, c.angle) || !Get(in_, c.centre) || !Get(in_, c.flip) ||
                !Get(in_, c.color) || !Get(in_, c.blend) || !Get(in_, c.scale) || !Get(in_, c.clipOn) ||
                !Get(in_, c.clip) || !Get(in_, c.bounds) || !Get(in_, count))
                return false;
            c.vertices.resize(count);
            for (SDL_Vertex& v : c.vertices)
                if (!Get(in_, v)) return false;
            if (!Get(in_, count)) return false;
            c.indices.resize(count);
            for (int& i : c.indices) {
                int32_t v = 0;
                if (!Get(in_, v)) return false;
                i = v;
            }
        }
        return true;
    }

    /// CALLS drawn inside each of AREAS.
    void Draw(SDL_Renderer* r, const std::vector<SDL_Rect>& areas, const std::vector<BareCall>& calls) {
        // Kinds as the recording numbers them: Clear, Copy, Fill, Geometry, Line, Clip.
        for (const SDL_Rect& area : areas) {
            SDL_RenderSetClipRect(r, &area);
            for (const BareCall& c : calls) {
                SDL_Texture* t =
                    c.texture >= 0 && size_t(c.texture) < textures_.size() ? textures_[c.texture] : nullptr;
                if (c.kind == 0) {
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                    SDL_RenderFillRect(r, &area);
                    continue;
                }
                if (c.kind == 5) {
                    SDL_Rect in = area;
                    if (c.clipOn && !SDL_IntersectRect(&c.clip, &area, &in)) in = {-10, -10, 1, 1};
                    SDL_RenderSetClipRect(r, &in);
                    continue;
                }
                if (!SDL_HasIntersection(&c.bounds, &area)) continue;
                switch (c.kind) {
                    case 1:
                        if (!t) break;
                        SDL_SetTextureBlendMode(t, SDL_BlendMode(c.blend));
                        SDL_SetTextureScaleMode(t, SDL_ScaleMode(c.scale));
                        SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
                        SDL_SetTextureAlphaMod(t, c.color.a);
                        SDL_RenderCopyExF(r, t, c.wholeTexture ? nullptr : &c.src, &c.dst, c.angle, &c.centre,
                                          SDL_RendererFlip(c.flip));
                        break;
                    case 2:
                        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                        SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                        SDL_RenderFillRectF(r, &c.dst);
                        break;
                    case 3:
                        if (t) {
                            SDL_SetTextureBlendMode(t, SDL_BlendMode(c.blend));
                            SDL_SetTextureScaleMode(t, SDL_ScaleMode(c.scale));
                        }
                        SDL_RenderGeometry(r, t, c.vertices.data(), int(c.vertices.size()),
                                           c.indices.empty() ? nullptr : c.indices.data(), int(c.indices.size()));
                        break;
                    case 4:
                        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                        SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                        SDL_RenderDrawLineF(r, c.dst.x, c.dst.y, c.dst.w, c.dst.h);
                        break;
                    default:
                        break;
                }
            }
        }
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderFlush(r);
    }

private:
    FILE* in_ = nullptr;
    std::vector<SDL_Texture*> textures_;
    size_t pixelBytes_ = 0;
    uint32_t frames_ = 0, read_ = 0;
    long first_ = 0;
};

int BareMain(const std::string& recording) {
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    // As the game's window without a GPU: a plain framebuffer, not one backed by GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = window && frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    BareFrames frames;
    if (!r || !frames.Open(recording, r)) {
        std::printf("no recording\n");
        return 1;
    }
    std::vector<SDL_Rect> areas;
    std::vector<BareCall> calls;
    auto show = [&] {
        SDL_Surface* shown = SDL_GetWindowSurface(window);
        if (!shown || areas.empty()) return;
        SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
        for (const SDL_Rect& a : areas) {
            SDL_Rect to = a;
            SDL_BlitSurface(frame, &a, shown, &to);
        }
        SDL_UpdateWindowSurfaceRects(window, areas.data(), int(areas.size()));
    };
    // The first frame drawn whole and shown.
    frames.Next(areas, calls);
    areas = {SDL_Rect{0, 0, 1280, 720}};
    frames.Draw(r, areas, calls);
    show();
    std::printf("presented %zu pictures, %.1f MB of pixels\n", frames.Pictures(), frames.PictureMb());
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        if (line.rfind("idle ", 0) == 0) {
            // Nothing changes: nothing is drawn or shown; events are taken as they come.
            const Uint64 end = SDL_GetTicks64() + Uint64(std::atof(line.c_str() + 5) * 1000);
            SDL_Event e;
            while (SDL_GetTicks64() < end)
                if (SDL_WaitEventTimeout(&e, int(end - SDL_GetTicks64())))
                    while (SDL_PollEvent(&e)) {
                    }
        } else if (line.rfind("play ", 0) == 0) {
            const int n = std::atoi(line.c_str() + 5);
            const Uint64 freq = SDL_GetPerformanceFrequency();
            Uint64 last = SDL_GetPerformanceCounter();
            for (int i = 0; i < n; ++i) {
                const double elapsed = double(SDL_GetPerformanceCounter() - last) / double(freq);
                if (elapsed < 1.0 / 120) SDL_Delay(Uint32((1.0 / 120 - elapsed) * 1000));
                last = SDL_GetPerformanceCounter();
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                }
                if (!frames.Next(areas, calls)) break;
                frames.Draw(r, areas, calls);
                show();
            }
        } else if (line.rfind("save ", 0) == 0) {
            // The frame as drawn so far, to look at (`window_bench --bare-software FILE` by hand).
            SDL_SaveBMP(frame, line.c_str() + 5);
        } else if (line == "quit") {
            break;
        }
        std::printf("{\"ok\":true}\n");
        std::fflush(stdout);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(frame);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

struct BareStart {
    size_t pictures = 0;
    double pictureMb = 0;
};

Round BareRound(const std::string& self, const std::string& recording, BareStart& start) {
    Round round;
    Child bare({self, "--bare-software", recording});
    const std::string first = bare.ReadLine();
    if (std::sscanf(first.c_str(), "presented %zu pictures, %lf MB", &start.pictures, &start.pictureMb) != 2)
        return round;
    round.startMs = Ms(bare.started(), Clock::now());
    bare.Ask("idle 1");
    const double cpu0 = bare.CpuSeconds();
    bare.Ask("idle 5");
    round.idleCpu = (bare.CpuSeconds() - cpu0) / 5 * 100;
    const double cpu1 = bare.CpuSeconds();
    bare.Ask("play " + std::to_string(kRecordedFrames));
    round.playCpuPerFrameMs = (bare.CpuSeconds() - cpu1) / kRecordedFrames * 1000;
    round.peakRssMb = bare.PeakRssMb();
    bare.Ask("quit");
    return round;
}

// ---- the game side ----

std::vector<std::string> TraceAfterTap(const fs::path& trace) {
    std::ifstream in(trace);
    std::vector<std::string> lines;
    bool tapped = false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        tapped = tapped || line.rfind("tap ", 0) == 0;
        if (tapped) lines.push_back(line);
    }
    return lines;
}

Round GameRound(const std::string& game, const fs::path& dataDir, const std::vector<std::string>& flight) {
    Round round;
    Child child({game, "--region", "USA", "--data-dir", dataDir.string(), "--drive"});
    if (child.Ask("frames 1").empty()) return round;
    round.startMs = Ms(child.started(), Clock::now());
    child.Ask("run 12");  // past the loading overlay; the hints breathe, then rest
    const double cpu0 = child.CpuSeconds();
    round.idleFrames = Member(child.Ask("run 5"), "frames");
    round.idleCpu = (child.CpuSeconds() - cpu0) / 5 * 100;
    // From the click (the load command) to the level's first frame on screen: the level's
    // template made, its pictures made or read back, its first frame drawn and shown.
    const Clock::time_point before = Clock::now();
    child.Ask("load 1");
    child.Ask("frames 1");
    round.loadFrameMs = Ms(before, Clock::now());
    child.Ask("frames 29");
    const double cpu1 = child.CpuSeconds();
    long frames = 0;
    for (const std::string& line : flight) {
        const std::string answer = child.Ask(line);
        if (line.rfind("frames ", 0) == 0) frames += std::atol(line.c_str() + 7);
        if (line.rfind("tap ", 0) == 0) frames += 2;
        if (frames >= 600) break;
    }
    round.playCpuPerFrameMs = frames > 0 ? (child.CpuSeconds() - cpu1) / double(frames) * 1000 : 0;
    round.peakRssMb = child.PeakRssMb();
    child.Ask("quit");
    return round;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--record") return RecordMain(args[1]);
    if (args.size() == 2 && args[0] == "--bare-software") return BareMain(args[1]);
    int rounds = 3;
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--rounds") rounds = std::max(1, std::atoi(args[i + 1].c_str()));
    const std::string self = fs::canonical("/proc/self/exe").string();
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        // One virtual X server for both sides, so they meet the same display.
        std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' '" + self + "'";
        for (const auto& a : args) command += " '" + a + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path game = fs::path(self).parent_path() / "orvantis";
    const fs::path source = fs::path(ORVANTIS_SOURCE_ASSETS).parent_path();
    const std::vector<std::string> flight = TraceAfterTap(source / "tests" / "traces" / "level1.drive");
    // A data folder past the first launch, so every window start shows the home screen.
    const fs::path dataDir = fs::temp_directory_path() / ("window_bench." + std::to_string(getpid()));
    const fs::path recording = dataDir.string() + ".frames";
    fs::remove_all(dataDir);
    {
        const fs::path script = dataDir.string() + ".drive";
        std::ofstream(script) << "frames 128\nclick ConsentDialog/Panel/Buttons/em-ov-consent-button-ok\nframes 10\nquit\n";
        const std::string prepare = "'" + game.string() + "' --headless --region USA --data-dir '" + dataDir.string() +
                                    "' --script '" + script.string() + "' >/dev/null 2>&1";
        if (std::system(prepare.c_str()) != 0) {
            std::fprintf(stderr, "window_bench: the game did not start headless\n");
            return 1;
        }
        fs::remove(script);
        // Level 1's frames for the bare side, made before any round (not timed).
        const std::string record = "SDL_VIDEODRIVER=offscreen '" + self + "' --record '" + recording.string() + "'";
        if (std::system(record.c_str()) != 0) {
            std::fprintf(stderr, "window_bench: level 1's frames could not be recorded\n");
            return 1;
        }
    }
    std::vector<double> gStart, sStart, gIdle, sIdle, gLoad, gFrame, sFrame, gRss, sRss;
    BareStart pictures;
    for (int i = 0; i < rounds; ++i) {
        // Rounds alternate which side goes first.
        Round g, sw;
        if (i % 2 == 0) {
            g = GameRound(game.string(), dataDir, flight);
            sw = BareRound(self, recording.string(), pictures);
        } else {
            sw = BareRound(self, recording.string(), pictures);
            g = GameRound(game.string(), dataDir, flight);
        }
        gStart.push_back(g.startMs), sStart.push_back(sw.startMs);
        gIdle.push_back(g.idleCpu), sIdle.push_back(sw.idleCpu);
        gLoad.push_back(g.loadFrameMs);
        gFrame.push_back(g.playCpuPerFrameMs), sFrame.push_back(sw.playCpuPerFrameMs);
        gRss.push_back(g.peakRssMb), sRss.push_back(sw.peakRssMb);
        std::fprintf(stderr,
                     "round %d: start %.0f/%.0f ms, idle %.2f/%.2f %% (%.0f frames), load frame %.1f ms, "
                     "frame %.3f/%.3f ms, rss %.0f/%.0f MB (game/bare software, same work)\n",
                     i + 1, g.startMs, sw.startMs, g.idleCpu, sw.idleCpu, g.idleFrames, g.loadFrameMs,
                     g.playCpuPerFrameMs, sw.playCpuPerFrameMs, g.peakRssMb, sw.peakRssMb);
    }
    fs::remove_all(dataDir);
    fs::remove(recording);
    auto ratio = [](const std::vector<double>& a, const std::vector<double>& b) {
        return Median(b) > 0 ? Median(a) / Median(b) : 0;
    };
    std::printf("window start: %.1f ms (bare software window drawing level 1's first frame: %.1f ms)\n", Median(gStart),
                Median(sStart));
    std::printf("window start, first in its data folder: %.1f ms\n", gStart.empty() ? 0.0 : gStart.front());
    std::printf("idle home screen CPU: %.2f %% (bare event loop: %.2f %%)\n", Median(gIdle), Median(sIdle));
    std::printf("click to level 1 on screen: %.1f ms (first in its data folder: %.1f ms)\n", Median(gLoad),
                gLoad.empty() ? 0.0 : gLoad.front());
    std::printf("level 1 frame CPU, game / the same frames in bare SDL software: %.2f (%.3f ms, %.3f ms a frame)\n",
                ratio(gFrame, sFrame), Median(gFrame), Median(sFrame));
    std::printf(
        "peak RSS, game / bare SDL software holding the same pictures: %.2f (%.1f MB, %.1f MB; %zu pictures, "
        "%.1f MB of pixels)\n",
        ratio(gRss, sRss), Median(gRss), Median(sRss), pictures.pictures, pictures.pictureMb);
    return 0;
}
