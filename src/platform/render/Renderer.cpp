#include "render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>
#include <system_error>

#include "engine/Engine.h"
#include "input/Input.h"
#include "base/Log.h"
#include "templates/TemplateLibrary.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "render/Camera.h"
#include "render/DrawRecorder.h"
#include "render/FrameDiff.h"
#include "render/GlyphAtlas.h"
#include "render/RenderContext.h"
#include "render/SdlPainter.h"
#include "render/SliceTable.h"
#include "render/StaticLayer.h"
#include "render/SpriteDraw.h"
#include "render/TextTextureCache.h"
#include "render/TextureCache.h"
#include "render/Window.h"
#include "render/WorldRenderable.h"
#include "text/TextCache.h"

namespace ov {

namespace {

std::filesystem::path ResolveSprite(std::string_view path, std::string_view ext) {
    Engine* e = Engine::Current();
    return e ? e->templates().ResolveFile(path, ext) : std::filesystem::path();
}

std::filesystem::path AssetsDir() {
    Engine* e = Engine::Current();
    return e ? e->templates().AssetsDir() : std::filesystem::path();
}

bool OwnerGone(bool hasOwner, const Handle<Object>& owner) { return hasOwner && !owner; }

void CollectAllDrawables(GameObject& o, std::vector<WorldRenderable*>& out) {
    if (o.IsDestroying()) return;
    for (const auto& c : o.Components())
        if (auto* r = dynamic_cast<WorldRenderable*>(c.get()); r && !r->IsDestroying()) out.push_back(r);
    for (const auto& child : o.Children()) CollectAllDrawables(*child, out);
}

void CollectDrawables(GameObject& o, const Camera& cam, std::vector<WorldRenderable*>& out) {
    if (!o.ActiveInHierarchy() || o.IsDestroying()) return;
    if (cam.SeesLayer(o.layer)) {
        for (const auto& c : o.Components())
            if (auto* r = dynamic_cast<WorldRenderable*>(c.get()); r && r->Enabled() && !r->IsDestroying())
                out.push_back(r);
    }
    for (const auto& child : o.Children()) CollectDrawables(*child, cam, out);
}

}  // namespace

Renderer::Renderer(RendererConfig config) : config_(std::move(config)) {
    if (config_.width < 1 || config_.height < 1) {
        Log::Warning("renderer size " + std::to_string(config_.width) + "x" + std::to_string(config_.height) +
                     " refused; using 1280x720");
        config_.width = 1280;
        config_.height = 720;
    }
    if (!config_.headless) {
        window_ = Window::OpenWindow(config_.title, config_.width, config_.height);
        if (!window_) Log::Info("drawing offscreen instead of in a window");
    }
    if (!window_) window_ = Window::OpenOffscreen(config_.width, config_.height);
    if (!window_) window_ = Window::OpenOffscreen(1280, 720);
    if (!CreateSdlRenderer() && !window_->Headless()) {
        Log::Info("the window has no renderer; drawing offscreen instead");
        window_ = Window::OpenOffscreen(config_.width, config_.height);
        CreateSdlRenderer();
    }
    textures_ = std::make_unique<TextureCache>(sdl_, ResolveSprite);
    textures_->SetComposing(softwareDriver_);
#ifdef __EMSCRIPTEN__
    // A page's start waits for its first frame's pictures too: they are kept in a folder of
    // their own in the browser's storage, read and written with the data folder (pre.js).
    if (!window_->Headless()) textures_->KeepRastersIn("/rasters");
#else
    // A window's start waits for its first frame's pictures; the big ones are read back from the
    // data folder instead of rasterised again. Headless runs (tests, replays) leave no files.
    if (Engine* e = Engine::Current(); e && !window_->Headless() && !e->config().dataDir.empty())
        textures_->KeepRastersIn(e->config().dataDir / "rasters");
    // A page has no threads to make pictures on; a headless run draws few frames. Benchmarks
    // compare with the same run without it ("off"); tests replay traces with it ("on").
    const char* ahead = std::getenv("ORVANTIS_PREPARE_AHEAD");
    const std::string_view setting = ahead ? ahead : "";
    prepareAhead = setting == "on" || (!window_->Headless() && setting != "off");
#endif
    slices_ = std::make_unique<SliceTable>(AssetsDir);
    text_ = std::make_unique<TextCache>();
    // What is on screen lives on as label textures; the surfaces only lead to them, and a few
    // megabytes keep the labels that come back after their textures were dropped (a screen shown
    // again). The run timer makes a new label every tick: at the text cache's own budget its
    // surfaces alone grew by 32 MB in a level's first ten seconds.
    text_->SetBudget(kLabelSurfaceBytes);
    labels_ = std::make_unique<TextTextureCache>(sdl_, *text_);
    glyphs_ = std::make_unique<GlyphAtlas>(sdl_, *text_);
    painter_ =
        std::make_unique<SdlPainter>(sdl_, *textures_, *slices_, *labels_, *glyphs_, [this] { return ScreenSize(); });
    staticLayer_ = std::make_unique<StaticLayer>();
    HookInput();
}

Renderer::~Renderer() {
    *alive_ = false;
    overlays_.clear();
    endDrawers_.clear();
    painter_.reset();
    staticLayer_.reset();
    glyphs_.reset();
    labels_.reset();
    text_.reset();
    textures_.reset();
    slices_.reset();
    DestroySdlRenderer();
    window_.reset();
}

bool Renderer::CreateSdlRenderer() {
    if (window_->Headless()) {
        sdl_ = SDL_CreateSoftwareRenderer(window_->surface());
    } else if (window_->frame()) {
        sdl_ = SDL_CreateSoftwareRenderer(window_->frame());  // the choice was made: remade after a resize
    } else {
        sdl_ = CreateWindowRenderer();
    }
    if (!sdl_) {
        Log::Warning(std::string("no SDL renderer (") + SDL_GetError() + ")");
        return false;
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    softwareDriver_ = DriverName() == "software";
    return true;
}

namespace {

/// GL_RENDERER of the current GL context (the accelerated renderer just opened), or "".
std::string CurrentGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

SDL_Renderer* Renderer::CreateWindowRenderer() {
    SDL_Window* window = window_->sdlWindow();
    RendererFacts facts{.setting = config_.mode, .gpuDevice = RendererChoice::ProbeGpuDevice()};
    RendererChoice choice = RendererChoice::Choose(facts);
    SDL_Renderer* r = nullptr;
    if (!choice.software) {
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (config_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        if (!r) {
            choice = {true, std::string("no accelerated renderer opened (") + SDL_GetError() + ")"};
        } else if (SDL_RendererInfo info; SDL_GetRendererInfo(r, &info) == 0 && !(info.flags & SDL_RENDERER_ACCELERATED)) {
            // SDL's render driver hint asked for its software renderer (the web build does).
            choice = {true, "SDL's render driver setting chose it"};
        } else {
            facts.glRenderer = CurrentGlRenderer();
            choice = RendererChoice::Choose(facts);
            if (choice.software) {
                SDL_DestroyRenderer(r);
                r = nullptr;
            }
        }
    }
    if (!r) {
        // A plain framebuffer for the window surface: SDL would otherwise back it with a GL
        // texture, which is the very rasteriser this path avoids. Frames are drawn as headless
        // ones (into a frame of their format) and copied there.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!window_->UseFrame()) return nullptr;
        r = SDL_CreateSoftwareRenderer(window_->frame());
    }
    if (!r) return nullptr;
    SDL_RendererInfo info;
    const std::string name = SDL_GetRendererInfo(r, &info) == 0 && info.name ? info.name : "unknown";
    Log::Info("drawing in a window with the " + name + " renderer: " + choice.reason);
    return r;
}

void Renderer::DestroySdlRenderer() {
    if (staticLayer_) staticLayer_->Reset();
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratch_ = nullptr;
    if (sdl_) SDL_DestroyRenderer(sdl_);
    sdl_ = nullptr;
}

bool Renderer::Headless() const { return window_->Headless(); }

SDL_Window* Renderer::SdlWindow() const { return window_->sdlWindow(); }

Vec2 Renderer::ScreenSize() const {
    // While drawing into a texture, SDL answers the texture's size: the frame's is kept.
    if (heldSize_) return *heldSize_;
    if (sdl_ && !window_->Headless()) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(sdl_, &w, &h) == 0 && w > 0 && h > 0)
            return {static_cast<float>(w), static_cast<float>(h)};
    }
    return window_->Size();
}

std::string Renderer::DriverName() const {
    SDL_RendererInfo info;
    if (sdl_ && SDL_GetRendererInfo(sdl_, &info) == 0 && info.name) return info.name;
    return "none";
}

void Renderer::SetSize(int width, int height) {
    if (width < 1 || height < 1) return;  // a minimised window reports zero: keep the last size
    if (!window_->Headless()) {
        window_->Resize(width, height);  // a window's frame follows when it reports its new size
    } else {
        RemakeSurface(width, height);
    }
}

void Renderer::RemakeSurface(int width, int height) {
    const SDL_Surface* now = window_->Headless() ? window_->surface() : window_->frame();
    if (!now || (now->w == width && now->h == height)) return;
    labels_->Reset(nullptr);
    glyphs_->Reset(nullptr);
    textures_->Reset(nullptr);
    DestroySdlRenderer();
    if (window_->Headless())
        window_->Resize(width, height);
    else
        window_->ResizeFrame(width, height);
    CreateSdlRenderer();
    labels_->Reset(sdl_);
    glyphs_->Reset(sdl_);
    textures_->Reset(sdl_);
    painter_->SetSdl(sdl_);
    renderedFrames_ = 0;  // the old frame is gone
}

void Renderer::Present() {
    SDL_RenderPresent(sdl_);
    window_->Present();
}

Painter& Renderer::painter() { return *painter_; }

void Renderer::HookInput() {
    Input* input = Engine::Get().Find<Input>();
    if (!input || input == hookedInput_) return;
    hookedInput_ = input;
    std::weak_ptr<bool> alive = alive_;
    input->onResize.push_back([alive, this](int w, int h) {
        auto a = alive.lock();
        if (!a || !*a) return;
        // A window drawn by the GPU follows its own size; a frame surface needs remaking.
        if (w > 0 && h > 0 && (Headless() || window_->frame())) RemakeSurface(w, h);
    });
    input->onExposed.push_back([alive, this] {
        auto a = alive.lock();
        if (a && *a) exposed_ = true;
    });
}

void Renderer::ProcessInput() { HookInput(); }

void Renderer::Render() {
    if (pendingPlan_ && (Headless() || presentedFrames_ > 0)) {
        const AheadPlan plan = std::move(*pendingPlan_);
        pendingPlan_.reset();
        Plan(plan);
    }
    if ((!window_->Headless() && !drawOnRequest) || frameRequested_ || renderEveryFrame) {
        frameRequested_ = false;
        RenderNow();
    }
}

void Renderer::Shutdown() {
    // Drawers capture scene objects that are about to go.
    overlays_.clear();
    endDrawers_.clear();
}

void Renderer::RenderNow() {
    if (!sdl_) return;
    DrawFrame(!window_->Headless());
    ++renderedFrames_;
    drawnEngineFrame_ = Time::Current().frameCount;
    labels_->EndFrame();
    textures_->EndFrame();
    // Pictures made ahead become textures a slice at a time between the menus' frames, so the
    // click on the level copies none of them.
    if (prepareAhead) textures_->AdoptPlanned(kAdoptBytesPerFrame);
}

void Renderer::DrawFrame(bool present) {
    std::vector<Camera*> cameras;
    if (DrawChanges(cameras, present)) return;
    SDL_RenderSetClipRect(sdl_, nullptr);
    DrawWorld(cameras);
    DrawOverlays();
    SDL_RenderSetClipRect(sdl_, nullptr);
    DrawEndOfFrame(cameras);
    const Vec2 size = ScreenSize();
    lastAreas_.clear();
    Touch(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    ++presentedFrames_;
    if (present) Present();
}

void Renderer::Touch(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    const Rect r{float(x), float(y), float(w), float(h)};
    lastAreas_.push_back(r);
    if (touched_.w <= 0 || touched_.h <= 0) {
        touched_ = r;
        return;
    }
    const float x0 = std::min(touched_.x, r.x), y0 = std::min(touched_.y, r.y);
    const float x1 = std::max(touched_.x + touched_.w, r.x + r.w), y1 = std::max(touched_.y + touched_.h, r.y + r.h);
    touched_ = {x0, y0, x1 - x0, y1 - y0};
}

void Renderer::DrawWorld(std::vector<Camera*>& cameras) {
    Camera* cam = Camera::Main();
    const Rgba8 bg = ToRgba8(cam ? cam->backgroundColor : Color{0, 0, 0, 1});
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
    if (!DrawRecorder::OnlyNoting()) SDL_RenderClear(sdl_);
    DrawRecorder::NoteClear({bg.r, bg.g, bg.b, 255});
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    Engine* engine = Engine::Current();
    if (!cam || !engine) return;
    cameras.push_back(cam);

    drawList_.clear();
    for (const auto& root : engine->scene().Roots()) CollectDrawables(*root, *cam, drawList_);
    std::stable_sort(drawList_.begin(), drawList_.end(),
                     [](const WorldRenderable* a, const WorldRenderable* b) { return a->sortingOrder < b->sortingOrder; });
    RenderContext ctx(sdl_, *textures_, *slices_, cam->View(ScreenSize()));
    for (WorldRenderable* r : drawList_) r->DrawWorld(ctx);
    drawList_.clear();
}

size_t Renderer::TextureCount() const { return textures_->TextureCount(); }

uint64_t Renderer::LabelTexturesMade() const { return labels_->Made(); }

size_t Renderer::AtlasGlyphs() const { return glyphs_->GlyphCount(); }

size_t Renderer::StaticLayerCalls() const { return staticLayer_ ? staticLayer_->ComposedCalls() : 0; }

bool Renderer::DrawChanges(std::vector<Camera*>& cameras, bool present) {
    // Only the software renderer pays for every pixel; a graphics card redraws a frame as fast
    // as it would work out what changed.
    if (softwareDriver_ && !scratch_) scratch_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1);
    SDL_Texture* before = SDL_GetRenderTarget(sdl_);
    const Vec2 size = ScreenSize();  // asked before the target changes, which would answer its size
    if (!softwareDriver_ || !scratch_ || SDL_SetRenderTarget(sdl_, scratch_) != 0) return false;
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // The frame's calls are noted, not drawn; the one-pixel target stands in for the frame should
    // anything draw meanwhile (a picture composed on the way draws into its own texture).
    heldSize_ = size;
    DrawRecorder* outside = DrawRecorder::Attached();
    DrawRecorder frame;
    frame.onlyNote = true;
    DrawRecorder::Attach(&frame);
    SDL_RenderSetClipRect(sdl_, nullptr);
    DrawWorld(cameras);
    DrawOverlays();
    SDL_RenderSetClipRect(sdl_, nullptr);
    DrawEndOfFrame(cameras);
    DrawRecorder::Attach(nullptr);
    SDL_SetRenderTarget(sdl_, before);
    heldSize_.reset();

    // Pictures changed in place (a texture remade at a freed one's address, the glyph atlas
    // started again) cannot be told apart by their calls: the frame is drawn whole.
    const uint64_t generation = textures_->Generation() * 1000003u + glyphs_->Generation();
    const bool whole =
        !shownValid_ || generation != shownGeneration_ || size.x != shownSize_.x || size.y != shownSize_.y;
    std::vector<SDL_Rect> areas;
    staticLayer_->SetFrame(window_->Headless() ? window_->surface() : window_->frame());
    if (whole || FrameDiff::Area(areas = FrameDiff::Changed(shownCalls_, frame.calls, w, h)) * 2 >
                     static_cast<long long>(w) * h) {
        // Most of the screen: the whole frame, its unchanging bottom copied from the static layer.
        staticLayer_->Draw(sdl_, frame.calls, w, h, generation);
        areas = {SDL_Rect{0, 0, w, h}};
    } else {
        FrameDiff::RedrawIn(sdl_, frame.calls, areas, staticLayer_.get(), staticLayer_->Holds(frame.calls, generation));
    }
    DrawRecorder::Attach(outside);
    for (const DrawCall& c : frame.calls) DrawRecorder::Note(c);
    shownCalls_ = std::move(frame.calls);
    shownValid_ = true;
    shownGeneration_ = generation;
    shownSize_ = size;
    lastAreas_.clear();
    if (areas.empty() && !exposed_) return true;  // the screen already shows this frame
    if (areas.empty()) {
        // Uncovered: the window shows the frame again, which costs a copy, not a drawing.
        exposed_ = false;
        if (present) window_->Present();
        return true;
    }
    exposed_ = false;
    for (const SDL_Rect& a : areas) Touch(a.x, a.y, a.w, a.h);
    ++presentedFrames_;
    if (present) {
        SDL_RenderPresent(sdl_);
        const bool all = areas.size() == 1 && areas[0].w == w && areas[0].h == h;
        window_->Present(all ? nullptr : areas.data(), all ? 0 : static_cast<int>(areas.size()));
    }
    return true;
}

bool Renderer::DrawApart(const std::function<void()>& draw) {
    const Vec2 size = ScreenSize();
    // Everything is drawn into a one-pixel target: the pictures are made, the frame is untouched.
    SDL_Texture* scratch = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1);
    if (!scratch) return false;
    SDL_Texture* before = SDL_GetRenderTarget(sdl_);
    if (SDL_SetRenderTarget(sdl_, scratch) != 0) {
        SDL_DestroyTexture(scratch);
        return false;
    }
    heldSize_ = size;
    DrawRecorder* recorder = DrawRecorder::Attached();
    DrawRecorder::Attach(nullptr);
    draw();
    heldSize_.reset();
    DrawRecorder::Attach(recorder);
    SDL_SetRenderTarget(sdl_, before);
    SDL_DestroyTexture(scratch);
    return true;
}

void Renderer::DrawEveryDrawable(GameObject& root, const WorldView& view) {
    std::vector<WorldRenderable*> all;
    CollectAllDrawables(root, all);
    RenderContext ctx(sdl_, *textures_, *slices_, view);
    for (WorldRenderable* r : all) r->DrawWorld(ctx);
}

void Renderer::PrepareTextures(GameObject& root) {
    // A headless run draws only the frames it is asked for (a screenshot): pictures made up
    // front would mostly never be shown, and a replay would pay for all of them.
    if (Headless() && !renderEveryFrame) return;
    Camera* cam = Camera::Main();
    if (!sdl_ || !cam) return;
    // The level's pictures are the set in use from now on; what it does not share with the
    // screens before it may go.
    pendingPlan_.reset();
    textures_->BeginSet();
    DrawApart([&] {
        textures_->SetPreparing(true);
        DrawEveryDrawable(root, cam->View(ScreenSize()));
        DrawOverlays();
        textures_->SetPreparing(false);
    });
    // Planned pictures the level did not take were for another level.
    textures_->ForgetPlanned();
    textures_->SetBudget(TextureBudget());
    textures_->Trim();
}

void Renderer::PrepareAhead(std::shared_ptr<const Template> level, Handle<GameObject> parent, Vec3 camera) {
    if (!prepareAhead || !sdl_ || !level) return;
    pendingPlan_ = AheadPlan{std::move(level), parent, camera};
}

void Renderer::Plan(const AheadPlan& plan) {
    Engine* engine = Engine::Current();
    Camera* cam = Camera::Main();
    if (!engine || !cam) return;
    textures_->ForgetPlanned();
    textures_->BeginSet();
    {
        // Built apart from the scene: its components are never created, and the ids its objects
        // took are given back, so the objects made later get the ids they would have got.
        Object::ScratchIds scratch;
        std::unique_ptr<GameObject> holder = engine->scene().CreateDetached("(pictures made ahead)");
        if (const GameObject* parent = plan.parent.Get()) {
            holder->SetLocalPosition(parent->Position());
            holder->SetLocalRotation(parent->WorldRotation());
            holder->SetLocalScale(Vec3(parent->LossyScale().x, parent->LossyScale().y, 1));
        }
        if (GameObject* tree = engine->templates().Instantiate(*plan.level, engine->scene(), holder.get())) {
            WorldView view = cam->View(ScreenSize());
            view.center = plan.camera.xy();
            DrawApart([&] {
                textures_->SetPlanning(true);
                DrawEveryDrawable(*tree, view);
                textures_->SetPlanning(false);
            });
        }
    }
    textures_->SetBudget(TextureBudget());
    textures_->Trim();
}

void Renderer::WaitForPicturesAhead() {
    if (pendingPlan_) {
        const AheadPlan plan = std::move(*pendingPlan_);
        pendingPlan_.reset();
        Plan(plan);
    }
    textures_->WaitForPlanned();
}

uint64_t Renderer::PicturesTakenAhead() const { return textures_->TakenAhead(); }

size_t Renderer::TextureBytes() const { return textures_->HeldBytes(); }

size_t Renderer::TextureBudget() const {
    if (budgetOverride_) return budgetOverride_;
    const Vec2 size = ScreenSize();
    return std::max(kMinTextureBudget, kBudgetScreens * static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
}

void Renderer::SetTextureBudget(size_t bytes) { budgetOverride_ = bytes; }

DrawerId Renderer::AddOverlay(int order, std::function<void(Painter&)> draw, Handle<Object> owner) {
    Overlay o{nextId_++, order, nextSeq_++, owner, !owner.Id().IsNull(), std::move(draw)};
    const DrawerId id = o.id;
    if (drawingOverlays_) {
        pendingOverlays_.push_back(std::move(o));
        return id;
    }
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), o.order,
                               [](int ord, const Overlay& x) { return ord < x.order; });
    overlays_.insert(at, std::move(o));
    return id;
}

void Renderer::RemoveOverlay(DrawerId id) {
    for (auto* list : {&overlays_, &pendingOverlays_})
        for (Overlay& o : *list)
            if (o.id == id) o.draw = nullptr;  // erased after the overlays of this frame
    if (!drawingOverlays_) std::erase_if(overlays_, [](const Overlay& o) { return !o.draw; });
}

void Renderer::DrawOverlays() {
    painter_->BeginFrame();
    drawingOverlays_ = true;
    for (size_t i = 0; i < overlays_.size(); ++i) {
        if (!overlays_[i].draw || OwnerGone(overlays_[i].hasOwner, overlays_[i].owner)) {
            overlays_[i].draw = nullptr;
            continue;
        }
        auto draw = overlays_[i].draw;  // the callback may add or remove overlays
        draw(*painter_);
    }
    drawingOverlays_ = false;
    std::erase_if(overlays_, [](const Overlay& o) { return !o.draw; });
    std::vector<Overlay> pending;
    pending.swap(pendingOverlays_);
    for (Overlay& o : pending) {
        if (!o.draw) continue;
        auto at = std::upper_bound(overlays_.begin(), overlays_.end(), o.order,
                                   [](int ord, const Overlay& x) { return ord < x.order; });
        overlays_.insert(at, std::move(o));
    }
}

DrawerId Renderer::AddEndOfFrameDrawer(Handle<Object> owner, std::function<void(LineDrawer&)> draw) {
    endDrawers_.push_back({nextId_++, owner, !owner.Id().IsNull(), std::move(draw)});
    return endDrawers_.back().id;
}

void Renderer::RemoveEndOfFrameDrawer(DrawerId id) {
    for (EndDrawer& d : endDrawers_)
        if (d.id == id) d.draw = nullptr;
}

void Renderer::DrawEndOfFrame(const std::vector<Camera*>& cameras) {
    lastLines_.clear();
    std::erase_if(endDrawers_, [](const EndDrawer& d) { return !d.draw || OwnerGone(d.hasOwner, d.owner); });
    if (endDrawers_.empty()) return;
    LineDrawer lines(sdl_, cameras, ScreenSize(), &lastLines_);
    const size_t n = endDrawers_.size();  // drawers added meanwhile start next frame
    for (size_t i = 0; i < n; ++i) {
        if (!endDrawers_[i].draw || OwnerGone(endDrawers_[i].hasOwner, endDrawers_[i].owner)) continue;
        auto draw = endDrawers_[i].draw;
        lines.Reset();
        draw(lines);
    }
}

void Renderer::EnsureFrame() {
    if (renderedFrames_ == 0 || drawnEngineFrame_ != Time::Current().frameCount) RenderNow();
}

SDL_Surface* Renderer::ReadBackBuffer() {
    const Vec2 size = ScreenSize();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.x), static_cast<int>(size.y), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

namespace {

// SDL_image ignores failed writes and a failed close, so a PNG that never reached the disk (a
// full disk, /dev/full) would count as saved. It is encoded into memory and written here instead,
// where every write and the close are checked.
Sint64 UnknownSize(SDL_RWops*) { return -1; }
Sint64 NoSeek(SDL_RWops*, Sint64, int) { return -1; }
size_t NoRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t AppendToVector(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
    const auto* p = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), p, p + size * count);
    return count;
}
int CloseNothing(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

bool EncodePng(SDL_Surface* surface, std::vector<unsigned char>& bytes, std::string& error) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    rw->size = UnknownSize;
    rw->seek = NoSeek;
    rw->read = NoRead;
    rw->write = AppendToVector;
    rw->close = CloseNothing;
    rw->hidden.unknown.data1 = &bytes;
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

bool WriteWholeFile(const std::filesystem::path& file, const std::vector<unsigned char>& bytes, std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::strerror(n < 0 ? errno : EIO);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
    if (!sdl_) {
        Log::Warning("no screenshot: there is no renderer");
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::vector<unsigned char> png;
    std::string error = "no frame to read";
    bool encoded = false;
    if (window_->Headless()) {
        EnsureFrame();
        encoded = EncodePng(window_->surface(), png, error);
    } else {
        // The back buffer is undefined once presented: draw the frame again and read it back.
        DrawFrame(false);
        if (SDL_Surface* s = ReadBackBuffer()) {
            encoded = EncodePng(s, png, error);
            SDL_FreeSurface(s);
        }
        Present();
    }
    if (!encoded || !WriteWholeFile(file, png, error)) {
        Log::Warning("cannot write the screenshot " + file.string() + " (" + error + ")");
        return false;
    }
    return true;
}

Color Renderer::PixelAt(int x, int y) {
    if (!sdl_) return {0, 0, 0, 1};
    SDL_Surface* s = nullptr;
    bool owned = false;
    if (window_->Headless()) {
        EnsureFrame();
        s = window_->surface();
    } else {
        DrawFrame(false);
        s = ReadBackBuffer();
        owned = true;
        Present();
    }
    Color c{0, 0, 0, 1};
    if (s && x >= 0 && y >= 0 && x < s->w && y < s->h) {
        const Uint32 p = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
        Uint8 r, g, b, a;
        SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
        c = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    if (owned && s) SDL_FreeSurface(s);
    return c;
}

}  // namespace ov
