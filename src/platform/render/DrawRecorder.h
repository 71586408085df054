#pragma once
// The draw calls that reached the screen in one frame, in order, while a recorder is attached to
// the renderer (Renderer::SetDrawRecorder). A benchmark replays a frame from them, drawn its own
// way, to compare; nothing in the game attaches one, and then noting a call costs one test.
// Pictures composed into textures are not screen calls and are not noted.
#include <SDL.h>

#include <vector>

namespace ov {

struct DrawCall {
    enum class Kind { Clear, Copy, Fill, Geometry, Line, Clip } kind = Kind::Copy;
    SDL_Texture* texture = nullptr;
    bool wholeTexture = true;
    SDL_Rect src{};
    SDL_FRect dst{};  ///< a copy's or fill's rectangle; a line runs from (x, y) to (w, h)
    double angle = 0;  ///< SDL's clockwise degrees
    SDL_FPoint centre{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};  ///< a copy's colour and alpha mod; the colour of the rest
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  ///< the texture's blend mode
    SDL_ScaleMode scale = SDL_ScaleModeLinear;  ///< the texture's filter
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool clipOn = false;
    SDL_Rect clip{};
};

class DrawRecorder {
public:
    std::vector<DrawCall> calls;
    /// The calls are only noted, not drawn (a frame whose calls are learnt before it is drawn).
    bool onlyNote = false;

    /// Whether the calls being made now are only noted: the draw sites skip SDL's drawing then.
    /// Pictures composed into textures meanwhile detach the recorder, so they are drawn.
    static bool OnlyNoting() { return attached_ && attached_->onlyNote; }

    /// The attached recorder, or null (the usual case).
    static DrawRecorder* Attached() { return attached_; }
    static void Attach(DrawRecorder* recorder) { attached_ = recorder; }

    static void NoteClear(SDL_Color c);
    static void NoteCopy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, double angle,
                         const SDL_FPoint* centre, SDL_RendererFlip flip);
    static void NoteFill(const SDL_FRect& r, SDL_Color c);
    static void NoteGeometry(SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni);
    static void NoteLine(float x0, float y0, float x1, float y1, SDL_Color c);
    static void NoteClip(const SDL_Rect* clip);
    /// A call as it was noted before (a frame drawn again from its calls).
    static void Note(const DrawCall& call);

private:
    static DrawRecorder* attached_;
};

}  // namespace ov
