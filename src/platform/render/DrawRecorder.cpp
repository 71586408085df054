/*
 * Copies drawing operations into DrawCall records appended to the attached recorder, which a
 * single static pointer holds. Each function returns at once when nothing is attached; the typed
 * ones otherwise fill the fields their kind uses and leave the rest at the DrawCall defaults.
 * Records hold texture pointers, not pixels, so a texture must outlive any use of its record.
 */
#include "render/DrawRecorder.h"

namespace ov {

DrawRecorder* DrawRecorder::attached_ = nullptr;

void DrawRecorder::NoteClear(SDL_Color c) {
    if (!attached_) return;
    DrawCall d;
    d.kind = DrawCall::Kind::Clear;
    d.color = c;
    attached_->calls.push_back(std::move(d));
}

void DrawRecorder::NoteCopy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, double angle,
                            const SDL_FPoint* centre, SDL_RendererFlip flip) {
    if (!attached_) return;
    DrawCall d;
    d.kind = DrawCall::Kind::Copy;
    d.texture = t;
    // A null source means the whole texture; src then stays zero, so readers must test
    // wholeTexture first.
    d.wholeTexture = src == nullptr;
    if (src) d.src = *src;
    d.dst = dst;
    d.angle = angle;
    if (centre) d.centre = *centre;
    d.flip = flip;
    // These are settings of the texture that a later draw may change, so their values are taken
    // now.
    SDL_GetTextureColorMod(t, &d.color.r, &d.color.g, &d.color.b);
    SDL_GetTextureAlphaMod(t, &d.color.a);
    SDL_GetTextureBlendMode(t, &d.blend);
    SDL_GetTextureScaleMode(t, &d.scale);
    attached_->calls.push_back(std::move(d));
}

void DrawRecorder::NoteFill(const SDL_FRect& r, SDL_Color c) {
    if (!attached_) return;
    DrawCall d;
    d.kind = DrawCall::Kind::Fill;
    d.dst = r;
    d.color = c;
    attached_->calls.push_back(std::move(d));
}

void DrawRecorder::NoteGeometry(SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    if (!attached_) return;
    DrawCall d;
    d.kind = DrawCall::Kind::Geometry;
    d.texture = t;
    if (t) {
        SDL_GetTextureColorMod(t, &d.color.r, &d.color.g, &d.color.b);
        SDL_GetTextureAlphaMod(t, &d.color.a);
        SDL_GetTextureBlendMode(t, &d.blend);
        SDL_GetTextureScaleMode(t, &d.scale);
    }
    // Copied, so the caller may reuse its arrays afterwards. Without indices the list stays empty
    // and the vertices form triangles in order.
    d.vertices.assign(v, v + nv);
    if (idx) d.indices.assign(idx, idx + ni);
    attached_->calls.push_back(std::move(d));
}

void DrawRecorder::NoteLine(float x0, float y0, float x1, float y1, SDL_Color c) {
    if (!attached_) return;
    DrawCall d;
    d.kind = DrawCall::Kind::Line;
    d.dst = {x0, y0, x1, y1};
    d.color = c;
    attached_->calls.push_back(std::move(d));
}

void DrawRecorder::Note(const DrawCall& call) {
    if (attached_) attached_->calls.push_back(call);
}

void DrawRecorder::NoteClip(const SDL_Rect* clip) {
    if (!attached_) return;
    DrawCall d;
    d.kind = DrawCall::Kind::Clip;
    d.clipOn = clip != nullptr;
    if (clip) d.clip = *clip;
    attached_->calls.push_back(std::move(d));
}

}  // namespace ov
