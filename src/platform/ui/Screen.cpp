/*
 * Reports the pixel size the renderer gives, rounded to whole pixels. Without a renderer, or while
 * its size is under one pixel on an axis, the last size accepted by SetSize stands in, 1280 by 720
 * at first.
 */
#include "ui/Screen.h"

#include <cmath>

#include "engine/Engine.h"
#include "render/Renderer.h"

namespace ov {
namespace {
// The design size of the game until told otherwise.
int g_width = 1280;
int g_height = 720;
}  // namespace

Vec2 Screen::Size() {
    if (Renderer* r = Engine::Get().Find<Renderer>()) {
        const Vec2 s = r->ScreenSize();
        if (s.x >= 1 && s.y >= 1) return {std::round(s.x), std::round(s.y)};
    }
    return {static_cast<float>(g_width), static_cast<float>(g_height)};
}

int Screen::width() { return static_cast<int>(Size().x); }
int Screen::height() { return static_cast<int>(Size().y); }

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) return;
    g_width = width;
    g_height = height;
}

}  // namespace ov
