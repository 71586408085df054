/*
 * Draws a frame's list of calls, replacing the unchanged run at its start by one copy of a texture
 * composed earlier. Draw compares the new calls with the previous frame's and with those the
 * picture holds, then composes a longer picture, reuses the present one or goes without; the
 * remaining calls are replayed in order. Same decides what counts as unchanged, and Hidden leaves
 * out clears and fills that are about to be covered. Calls are compared by texture address, so
 * everything kept belongs to one texture generation and one frame size.
 */
#include "render/StaticLayer.h"

#include <algorithm>
#include <cstring>

#include "render/FrameFill.h"

namespace ov {

namespace {

// A picture of fewer calls than this (the clear and one layer) saves less than it costs.
constexpr size_t kMinCalls = 3;

// Compares bit for bit: four floats leave no padding, and values such as 0 and -0 merely count as
// different, which costs a redraw but never shows a stale picture.
bool SameRect(const SDL_FRect& a, const SDL_FRect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

size_t CommonStart(const std::vector<DrawCall>& a, const std::vector<DrawCall>& b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && StaticLayer::Same(a[n], b[n])) ++n;
    return n;
}

}  // namespace

StaticLayer::~StaticLayer() { Reset(); }

// Forgets the call history along with the texture, so a new picture needs the run to build up
// again. SDL destroys a renderer's textures with it, so this has to run before the renderer goes.
void StaticLayer::Reset() {
    if (picture_) SDL_DestroyTexture(picture_);
    picture_ = nullptr;
    composed_.clear();
    last_.clear();
    lastCommon_ = 0;
}

// Compares the fields that matter for each kind, after the kind and the colour. Fields without
// effect are passed over: the source rectangle of a whole-texture copy, and the rectangle of a
// clip that is off.
bool StaticLayer::Same(const DrawCall& a, const DrawCall& b) {
    if (a.kind != b.kind || !SameColor(a.color, b.color)) return false;
    switch (a.kind) {
        case DrawCall::Kind::Clear:
            return true;
        case DrawCall::Kind::Copy:
            return a.texture == b.texture && a.wholeTexture == b.wholeTexture &&
                   (a.wholeTexture || SameRect(a.src, b.src)) && SameRect(a.dst, b.dst) && a.angle == b.angle &&
                   a.centre.x == b.centre.x && a.centre.y == b.centre.y && a.flip == b.flip && a.blend == b.blend &&
                   a.scale == b.scale;
        case DrawCall::Kind::Fill:
        case DrawCall::Kind::Line:
            return SameRect(a.dst, b.dst);
        case DrawCall::Kind::Geometry:
            return a.texture == b.texture && a.blend == b.blend && a.scale == b.scale &&
                   a.vertices.size() == b.vertices.size() && a.indices == b.indices &&
                   std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(SDL_Vertex)) == 0;
        case DrawCall::Kind::Clip:
            return a.clipOn == b.clipOn && (!a.clipOn || SameRect(a.clip, b.clip));
    }
    return false;
}

// Looks ahead from call I: clips that contain the area and opaque fills that cover it are stepped
// over, and the first other call decides. Anything that blends, turns or leaves part of the area
// open makes the answer false, since the pixels below could then show.
bool StaticLayer::Hidden(const std::vector<DrawCall>& calls, size_t i, const SDL_Rect& area) {
    // A pixel inside a rectangle's edges on every side: wherever SDL puts them, it covers the area.
    auto covers = [&](const SDL_FRect& r) {
        // For an area of 800 x 600 at the origin, the rectangle must reach from -1 or less to 801
        // or more across, and to 601 or more down.
        return r.x + 1 <= float(area.x) && r.y + 1 <= float(area.y) && r.x + r.w - 1 >= float(area.x + area.w) &&
               r.y + r.h - 1 >= float(area.y + area.h);
    };
    auto opaqueFill = [&](const DrawCall& c) { return c.kind == DrawCall::Kind::Fill && c.color.a == 255; };
    if (i >= calls.size() || (calls[i].kind != DrawCall::Kind::Clear && !opaqueFill(calls[i]))) return false;
    for (size_t j = i + 1; j < calls.size(); ++j) {
        const DrawCall& c = calls[j];
        if (c.kind == DrawCall::Kind::Clip) {
            if (c.clipOn && !(c.clip.x <= area.x && c.clip.y <= area.y && c.clip.x + c.clip.w >= area.x + area.w &&
                              c.clip.y + c.clip.h >= area.y + area.h))
                return false;
            continue;
        }
        if (opaqueFill(c) && covers(c.dst)) continue;
        return c.kind == DrawCall::Kind::Copy && c.angle == 0 && c.blend == SDL_BLENDMODE_NONE && covers(c.dst);
    }
    return false;
}

// Sets all the state a call depends on before drawing it, because colour, alpha, blend and scale
// modes stay on a texture or renderer from one call to the next. Clears and fills drawn through
// SDL put the renderer's blend mode back to blending.
void StaticLayer::Replay(SDL_Renderer* sdl, const DrawCall& c, SDL_Surface* frame) {
    switch (c.kind) {
        case DrawCall::Kind::Clear:
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderClear(sdl);
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
            break;
        case DrawCall::Kind::Copy:
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_SetTextureBlendMode(c.texture, c.blend);
            SDL_SetTextureScaleMode(c.texture, c.scale);
            if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(sdl, c.texture, c.wholeTexture ? nullptr : &c.src, &c.dst);
            else
                SDL_RenderCopyExF(sdl, c.texture, c.wholeTexture ? nullptr : &c.src, &c.dst, c.angle, &c.centre, c.flip);
            break;
        case DrawCall::Kind::Fill:
            // When FrameFill reports that it did the blending, SDL's fill is skipped; otherwise
            // the fill goes through SDL as usual.
            if (c.color.a < 255 && FrameFill::Draw(sdl, frame, c.dst, c.color)) break;
            SDL_SetRenderDrawBlendMode(sdl, c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(sdl, &c.dst);
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
            break;
        case DrawCall::Kind::Geometry:
            if (c.texture) {
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                SDL_SetTextureBlendMode(c.texture, c.blend);
                SDL_SetTextureScaleMode(c.texture, c.scale);
            }
            SDL_RenderGeometry(sdl, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                               c.indices.empty() ? nullptr : c.indices.data(), static_cast<int>(c.indices.size()));
            break;
        case DrawCall::Kind::Line:
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
            // For a line, dst holds two end points, not a size: w and h are the second point's x
            // and y.
            SDL_RenderDrawLineF(sdl, c.dst.x, c.dst.y, c.dst.w, c.dst.h);
            break;
        case DrawCall::Kind::Clip:
            SDL_RenderSetClipRect(sdl, c.clipOn ? &c.clip : nullptr);
            break;
    }
    // Noted after drawing whichever branch ran, so an attached recorder sees the calls in drawing
    // order.
    DrawRecorder::Note(c);
}

// Replays the first COUNT calls into the picture, creating the texture if there is none. On false
// the caller must not use the picture. The render target and the recorder are both put back before
// a successful return.
bool StaticLayer::Compose(SDL_Renderer* sdl, const std::vector<DrawCall>& calls, size_t count, int width,
                          int height) {
    if (!picture_) {
        picture_ = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!picture_) return false;
    }
    SDL_Texture* before = SDL_GetRenderTarget(sdl);
    if (SDL_SetRenderTarget(sdl, picture_) != 0) return false;
    DrawRecorder* recorder = DrawRecorder::Attached();
    DrawRecorder::Attach(nullptr);  // the picture is not the screen
    const SDL_Rect whole{0, 0, width, height};
    for (size_t i = 0; i < count; ++i)
        if (!Hidden(calls, i, whole)) Replay(sdl, calls[i]);
    // A clip set by one of the replayed calls must not outlast the composing.
    SDL_RenderSetClipRect(sdl, nullptr);
    DrawRecorder::Attach(recorder);
    SDL_SetRenderTarget(sdl, before);
    // The picture starts with the clear: every pixel is opaque, and copying replaces.
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    // The copy of the calls is what later frames are checked against to tell whether the picture
    // still fits.
    composed_.assign(calls.begin(), calls.begin() + static_cast<long>(count));
    return true;
}

// All or nothing: the picture shows the result of its whole run, so if it holds 40 calls and only
// 39 match, the answer is 0 and not 39.
size_t StaticLayer::Holds(const std::vector<DrawCall>& calls, uint64_t textures) const {
    if (!picture_ || textures != generation_ || composed_.empty() || composed_.size() > calls.size()) return 0;
    return CommonStart(calls, composed_) == composed_.size() ? composed_.size() : 0;
}

// Does not check that the picture is current: Draw may keep the texture after its contents are out
// of date, so a nonzero answer from Holds has to come first.
void StaticLayer::CopyArea(SDL_Renderer* sdl, const SDL_Rect& area) const {
    if (picture_) SDL_RenderCopy(sdl, picture_, &area, &area);
}

// Picks the picture, draws it, then draws the rest of the calls over it. The comparison with the
// previous frame must come before last_ is overwritten at the end.
void StaticLayer::Draw(SDL_Renderer* sdl, const std::vector<DrawCall>& calls, int width, int height,
                       uint64_t textures) {
    if (textures != generation_ || width != width_ || height != height_) {
        Reset();
        generation_ = textures;
        width_ = width;
        height_ = height;
    }
    const size_t common = CommonStart(calls, last_);
    // If this frame shares 50 calls with the last one, but that one shared only 30 with the frame
    // before it, 30 are stable.
    const size_t stable = std::min(common, lastCommon_);  // held for the last two frames
    const bool fits = picture_ && composed_.size() <= calls.size() &&
                      CommonStart(calls, composed_) == composed_.size();
    size_t from = 0;
    // Composing again pays only when the run has grown: with a fitting picture of 20 calls, a
    // stable run of 25 makes a new one, while 20 keeps the old. The leading clear is required
    // because the picture is copied without blending and so must define every pixel.
    if (!calls.empty() && calls.front().kind == DrawCall::Kind::Clear && stable >= kMinCalls &&
        stable > (fits ? composed_.size() : 0)) {
        // After a failure, from stays 0 and the whole frame is drawn call by call. Reset empties
        // the history too, but last_ and lastCommon_ are set afresh below.
        if (Compose(sdl, calls, stable, width, height)) from = stable;
        else Reset();
    } else if (fits) {
        from = composed_.size();
    } else if (picture_) {
        // An empty list marks the texture as holding nothing; it then counts as fitting with 0
        // calls, so it is not copied.
        composed_.clear();  // the texture is kept for the next picture
    }
    const SDL_Rect whole{0, 0, width, height};
    if (from > 0) {
        SDL_RenderCopy(sdl, picture_, nullptr, &whole);
        // The single copy stands for all these calls, so each is noted on its own and the
        // recorder's list matches the full frame.
        for (size_t i = 0; i < from; ++i) DrawRecorder::Note(calls[i]);
    }
    for (size_t i = from; i < calls.size(); ++i) {
        if (Hidden(calls, i, whole)) {
            // Skipped on screen, but still part of the frame for the recorder; Replay would
            // otherwise have noted it.
            DrawRecorder::Note(calls[i]);
            continue;
        }
        Replay(sdl, calls[i], frame_);
    }
    SDL_RenderSetClipRect(sdl, nullptr);
    last_ = calls;
    // Uses the count taken against the old last_; the next frame needs it to tell a run held for
    // two frames from one held for a single frame.
    lastCommon_ = common;
}

}  // namespace ov
