/*
 * Draws world-space lines through a current camera, after an optional object transform. Each line
 * goes to the record, if there is one, then is projected to the screen, drawn with SDL and noted
 * for the draw recorder.
 */
#include "render/LineDrawer.h"

#include <SDL.h>

#include "scene/GameObject.h"
#include "render/Camera.h"
#include "render/DrawRecorder.h"
#include "render/SpriteDraw.h"

namespace ov {

LineDrawer::LineDrawer(SDL_Renderer* sdl, std::vector<Camera*> cameras, Vec2 screenSize,
                       std::vector<WorldLine>* record)
    : sdl_(sdl), cameras_(std::move(cameras)), screen_(screenSize), record_(record) {
    Reset();
}

void LineDrawer::Reset() {
    camera_ = cameras_.empty() ? nullptr : cameras_.front();
    transform_ = nullptr;
    color_ = {1, 1, 1, 1};
}

void LineDrawer::Line(Vec3 a, Vec3 b, Color color) {
    if (transform_) {
        a = transform_->TransformPoint(a);
        b = transform_->TransformPoint(b);
    }
    // Recorded in world space before the checks below, so lines are kept even with no camera or
    // renderer, or when fully transparent.
    if (record_) record_->push_back({a, b, color});
    if (!camera_ || !sdl_ || color.a <= 0) return;
    const WorldView view = camera_->View(screen_);
    const Vec2 p = view.ToScreen(a.xy()), q = view.ToScreen(b.xy());
    const Rgba8 k = ToRgba8(color);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, k.r, k.g, k.b, k.a);
    if (!DrawRecorder::OnlyNoting()) SDL_RenderDrawLineF(sdl_, p.x, p.y, q.x, q.y);
    DrawRecorder::NoteLine(p.x, p.y, q.x, q.y, {k.r, k.g, k.b, k.a});
}

void LineDrawer::Lines(const std::vector<Vec3>& points, Color color) {
    // Points are taken in separate pairs, not as a strip: five points give two lines and the last
    // is ignored.
    for (size_t i = 0; i + 1 < points.size(); i += 2) Line(points[i], points[i + 1], color);
}

}  // namespace ov
