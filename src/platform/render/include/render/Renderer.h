#pragma once
// Draws the frame (phase 5 of the loop): the world through the main camera, then the overlays
// (UI canvases) by order, then the end-of-frame drawers (immediate lines).
//
// Window mode draws every frame. Headless mode draws only when something will look at the
// frame: after RequestFrame() (once), when renderEveryFrame is set, or when a screenshot or a
// pixel is asked for a frame not drawn yet. That keeps long headless replays cheap.
//
//   auto* r = engine.AddSubsystem(std::make_unique<Renderer>(RendererConfig{.headless = true}));
//   r->AddOverlay(0, [ui](Painter& p) { ui->Draw(p); });
//   engine.Frame(1 / 60.f);
//   r->SaveScreenshot("frame.png");
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Math.h"
#include "scene/Object.h"
#include "engine/Subsystem.h"
#include "render/LineDrawer.h"
#include "render/RendererChoice.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace ov {

class Camera;
struct DrawCall;
class GlyphAtlas;
class GameObject;
class Input;
class Painter;
class SdlPainter;
class SliceTable;
class StaticLayer;
class Template;
struct WorldView;
class TextCache;
class TextTextureCache;
class TextureCache;
class Window;
class WorldRenderable;

struct RendererConfig {
    bool headless = true;
    int width = 1280, height = 720;
    std::string title = "Orvantis";
    bool vsync = false;
    /// A window's renderer: by the display (no GPU: software), or forced.
    RendererMode mode = RendererMode::Auto;
};

/// Names an overlay or end-of-frame drawer for removal; 0 is none.
using DrawerId = uint64_t;

class Renderer : public Subsystem {
public:
    /// Opens the window (falling back to an offscreen frame when there is no display) or,
    /// headless, an offscreen frame with the software renderer.
    explicit Renderer(RendererConfig config);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Headless() const;
    /// Output size in pixels.
    Vec2 ScreenSize() const;
    /// Changes the output size (headless: a new frame; window: asks for that window size).
    void SetSize(int width, int height);
    /// Name of the SDL render driver in use ("software", "opengl", ...).
    std::string DriverName() const;

    /// Headless: draw the next frame. Window mode draws every frame anyway.
    void RequestFrame() { frameRequested_ = true; }
    /// Headless: draw every frame (a headless run that is watched, benchmarks).
    bool renderEveryFrame = false;
    /// Window mode: draw only when asked, as headless does (a page whose frames a driver
    /// advances many at a time shows only the last of each command).
    bool drawOnRequest = false;
    /// Draws a frame now, whatever the policy.
    void RenderNow();
    /// Makes the textures that ROOT's drawables (inactive ones too) and the overlays need, at
    /// the sizes the main camera draws them, without drawing a frame: called when a level has
    /// been created, so that its first frame and its later sections rasterise nothing. A headless
    /// renderer that draws on request makes them when a frame first needs them instead.
    void PrepareTextures(GameObject& root);
    /// Plans the pictures of LEVEL as an instance of it under PARENT (empty: a root) would be
    /// drawn by the main camera standing at CAMERA, and has their rasters made on a worker thread
    /// (the player is in the menus); the level's PrepareTextures then takes them. The plan is made
    /// at the start of the next frame, and in a window not before the first frame is shown (the
    /// start is not kept waiting). The template is built apart from the scene: its objects never
    /// come alive and leave the ids of later objects as they were. A new plan replaces the one
    /// before; PrepareTextures drops one not made yet. Off unless prepareAhead.
    void PrepareAhead(std::shared_ptr<const Template> level, Handle<GameObject> parent, Vec3 camera);
    /// Whether PrepareAhead does anything: in a window (not in a page, which has no threads),
    /// unless ORVANTIS_PREPARE_AHEAD=off (benchmarks compare); =on turns it on headless too.
    bool prepareAhead = false;
    /// Makes a plan asked for now and blocks until its pictures are made (tests, benchmarks).
    void WaitForPicturesAhead();
    /// Pictures taken from those made ahead, so far.
    uint64_t PicturesTakenAhead() const;
    /// Bytes held in sprite textures, composed pictures and pictures made ahead, and the budget
    /// the least recently used of them are dropped to when a level's pictures are prepared or
    /// planned: kBudgetScreens frames' worth of pixels (a level's own pictures, those of the
    /// menus and those planned for the next level fit), at least kMinTextureBudget; or the
    /// budget set (tests).
    size_t TextureBytes() const;
    size_t TextureBudget() const;
    void SetTextureBudget(size_t bytes);
    static constexpr size_t kBudgetScreens = 16;
    static constexpr size_t kMinTextureBudget = 32u << 20;
    /// Pixels of pictures made ahead turned into textures after a drawn frame (one backdrop).
    static constexpr size_t kAdoptBytesPerFrame = 4u << 20;
    /// Sprite textures and composed pictures made so far.
    size_t TextureCount() const;
    /// Label textures made since start (a label whose text keeps changing is drawn from the
    /// glyph atlas instead) and glyphs in the atlas.
    uint64_t LabelTexturesMade() const;
    size_t AtlasGlyphs() const;
    /// World draw calls of the last frame copied from the static layer's picture (tests).
    size_t StaticLayerCalls() const;
    /// Frames drawn since start.
    uint64_t RenderedFrames() const { return renderedFrames_; }
    /// Frames that changed pixels on the screen since start: a frame drawn the same as the one
    /// shown is not drawn again, nor shown (with the software renderer; any other redraws all).
    uint64_t PresentedFrames() const { return presentedFrames_; }
    /// The smallest rectangle holding every pixel changed since ForgetTouched(); empty if none.
    Rect Touched() const { return touched_; }
    void ForgetTouched() { touched_ = {}; }
    /// The rectangles the last frame drawn changed (the whole screen for a frame drawn whole).
    const std::vector<Rect>& LastAreas() const { return lastAreas_; }
    /// The draw calls of the frame on screen, with the software renderer (benchmarks that draw
    /// the same frame their own way); empty with any other.
    const std::vector<DrawCall>& ShownCalls() const { return shownCalls_; }
    /// The next frame is drawn and shown whole (something else drew on the frame meanwhile).
    void ForgetShownFrame() { shownValid_ = false; }

    /// Writes the last drawn frame as a PNG (drawing one first if this engine frame has not been
    /// drawn). False after one log line when it cannot.
    bool SaveScreenshot(const std::filesystem::path& file);
    /// A pixel of the last drawn frame (drawing one first as above); black outside the frame.
    Color PixelAt(int x, int y);

    /// Screen-space drawing after the world, lower ORDER first, ties in the order added. A
    /// drawer whose OWNER is destroyed is dropped (an empty owner keeps it until removed).
    DrawerId AddOverlay(int order, std::function<void(Painter&)> draw, Handle<Object> owner = {});
    void RemoveOverlay(DrawerId id);
    /// World lines after the overlays, in the order added.
    DrawerId AddEndOfFrameDrawer(Handle<Object> owner, std::function<void(LineDrawer&)> draw);
    void RemoveEndOfFrameDrawer(DrawerId id);
    /// Segments drawn by the end-of-frame drawers in the last drawn frame, in world space.
    const std::vector<WorldLine>& LastFrameLines() const { return lastLines_; }

    /// The screen-space painter (valid between frames too, for measuring sprites).
    Painter& painter();
    /// The SDL renderer drawing the frames (benchmarks that draw beside the engine), or null.
    SDL_Renderer* SdlRenderer() const { return sdl_; }
    /// The window frames are shown in (tests read what it shows), or null headless.
    SDL_Window* SdlWindow() const;
    /// The label cache the painter draws text from.
    TextCache& text() { return *text_; }
    /// Bytes of label surfaces the text cache keeps beside the label textures.
    static constexpr size_t kLabelSurfaceBytes = 4u << 20;

    void ProcessInput() override;
    void Render() override;
    void Shutdown() override;

private:
    struct Overlay {
        DrawerId id;
        int order;
        uint64_t seq;
        Handle<Object> owner;
        bool hasOwner;
        std::function<void(Painter&)> draw;
    };
    struct EndDrawer {
        DrawerId id;
        Handle<Object> owner;
        bool hasOwner;
        std::function<void(LineDrawer&)> draw;
    };

    bool CreateSdlRenderer();
    /// The window's renderer as RendererChoice decides, with one log line saying which and why.
    SDL_Renderer* CreateWindowRenderer();
    void DestroySdlRenderer();
    /// A software renderer's surface remade at that size (headless frame, or a window's frame):
    /// the renderer is bound to it, so textures go with it and come back on use.
    void RemakeSurface(int width, int height);
    void Present();
    void DrawFrame(bool present);
    /// Runs DRAW with a one-pixel target in place of the frame and nothing noting its calls:
    /// it makes pictures without touching what is on screen. False when it cannot.
    bool DrawApart(const std::function<void()>& draw);
    /// Draws every drawable under ROOT, inactive ones too, through VIEW.
    void DrawEveryDrawable(GameObject& root, const WorldView& view);
    struct AheadPlan {
        std::shared_ptr<const Template> level;
        Handle<GameObject> parent;
        Vec3 camera;
    };
    void Plan(const AheadPlan& plan);
    void DrawWorld(std::vector<Camera*>& cameras);
    /// The software renderer's frame: the calls are made where they leave no pixels, then only
    /// what they change from the frame shown is drawn (the unchanging bottom of a picture redrawn
    /// whole from the static layer) and shown. False where the renderer cannot (no target).
    bool DrawChanges(std::vector<Camera*>& cameras, bool present);
    void Touch(int x, int y, int w, int h);
    void DrawOverlays();
    void DrawEndOfFrame(const std::vector<Camera*>& cameras);
    void EnsureFrame();
    void HookInput();
    /// A copy of the window's back buffer (the caller frees it), or null.
    SDL_Surface* ReadBackBuffer();

    RendererConfig config_;
    std::unique_ptr<Window> window_;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SliceTable> slices_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<TextTextureCache> labels_;
    std::unique_ptr<GlyphAtlas> glyphs_;
    std::unique_ptr<SdlPainter> painter_;
    std::unique_ptr<StaticLayer> staticLayer_;
    SDL_Texture* scratch_ = nullptr;  // a one-pixel target: drawing there makes calls, not pixels
    bool softwareDriver_ = false;
    std::optional<Vec2> heldSize_;  // the frame's size while drawing into a texture
    std::vector<Overlay> overlays_;
    std::vector<EndDrawer> endDrawers_;
    std::vector<Overlay> pendingOverlays_;  // added while the overlays are being drawn
    bool drawingOverlays_ = false;
    std::vector<WorldLine> lastLines_;
    std::vector<WorldRenderable*> drawList_;
    DrawerId nextId_ = 1;
    uint64_t nextSeq_ = 0;
    bool frameRequested_ = false;
    uint64_t renderedFrames_ = 0;
    uint64_t presentedFrames_ = 0;
    std::vector<DrawCall> shownCalls_;  // what the frame surface shows, when shownValid_
    bool shownValid_ = false;
    uint64_t shownGeneration_ = 0;
    Vec2 shownSize_{};
    Rect touched_{};
    std::vector<Rect> lastAreas_;
    size_t budgetOverride_ = 0;
    std::optional<AheadPlan> pendingPlan_;
    bool exposed_ = false;  // the window system asked for the window's pixels again
    uint64_t drawnEngineFrame_ = UINT64_MAX;
    Input* hookedInput_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ov
