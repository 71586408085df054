/*
 * Turns a game object's transform and a sprite's settings into a screen rectangle, a pivot inside
 * it and an angle, then hands these to the sprite, nine-slice or tile drawing functions. The size
 * in world units is the explicit one or, failing that, the native pixels divided by the pixels per
 * unit; the object's scale and the view's zoom then make it screen pixels. Sliced and tiled modes
 * fetch their own raster from the texture cache, while the plain path leaves that choice to
 * DrawSprite.
 */
#include "render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "render/RenderContext.h"
#include "render/Painter.h"
#include "render/Renderer.h"
#include "render/SpriteDraw.h"
#include "render/TextureCache.h"
#include "templates/TypeRegistry.h"

namespace ov {

// One nonzero component is enough for the explicit size to be returned as it stands. Otherwise 200
// x 100 pixels at 100 per unit give 2 x 1; the object's scale is not applied here.
Vec2 SpriteRenderer::WorldSize() const {
    if (size.x != 0 || size.y != 0) return size;
    Renderer* r = Engine::Get().Find<Renderer>();
    if (!r || sprite.empty()) return {};
    const Vec2 px = r->painter().SpriteSize(sprite);
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return px / ppu;
}

void SpriteRenderer::DrawWorld(RenderContext& ctx) {
    if (sprite.empty() || color.a <= 0) return;
    TextureCache& textures = ctx.textures();
    const Vec2 native = textures.NativeSize(sprite);
    if (native.x <= 0 || native.y <= 0) return;
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    const Vec2 base = (size.x != 0 || size.y != 0) ? size : native / ppu;
    const Vec2 scale = gameObject().LossyScale();
    const float wWorld = base.x * scale.x, hWorld = base.y * scale.y;
    const float k = ctx.view().pixelsPerUnit;
    const float w = std::fabs(wWorld) * k, h = std::fabs(hWorld) * k;
    if (w < 0.01f || h < 0.01f) return;

    // A mirrored axis moves the pivot to the other side and flips the picture.
    const bool mirrorX = (wWorld < 0) != flipX;
    const bool mirrorY = (hWorld < 0) != flipY;
    // The pivot's y counts from the bottom but screen y grows downwards, hence the outer 1 - ...:
    // pivot.y 0.25 on a height of 40 gives py = 30 from the top.
    const float px = (wWorld < 0 ? 1 - pivot.x : pivot.x) * w;
    const float py = (1 - (hWorld < 0 ? 1 - pivot.y : pivot.y)) * h;
    const Vec2 at = ctx.view().ToScreen(gameObject().Position().xy());
    const Rect dst{at.x - px, at.y - py, w, h};
    const float angle = gameObject().WorldRotation();

    if (drawMode == DrawMode::Sliced) {
        // A sprite without slice borders falls through to the plain drawing at the end.
        if (auto borders = ctx.slices().Find(sprite)) {
            // Borders keep their authored pixels at pixelsPerUnit, whatever the size.
            const float borderScale = k / ppu * std::fabs(scale.y);
            const SpriteImage* img = textures.Get(sprite, borderScale);
            if (img) DrawImageSliced(ctx.sdl(), textures, *img, *borders, borderScale, dst, color, angle, {px, py});
            return;
        }
    }
    if (drawMode == DrawMode::Tiled) {
        const Vec2 tile{native.x / ppu * k * std::fabs(scale.x), native.y / ppu * k * std::fabs(scale.y)};
        // The axis that is enlarged more sets the raster's scale, so neither axis has to be
        // stretched up from too small a picture.
        const SpriteImage* img = textures.Get(sprite, std::max(tile.x / native.x, tile.y / native.y));
        if (img) DrawImageTiled(ctx.sdl(), textures, *img, tile, dst, color, angle, {px, py});
        return;
    }
    DrawSprite(ctx.sdl(), textures, sprite, dst, color, angle, {px, py}, mirrorX, mirrorY);
}

OV_REGISTER_COMPONENT(SpriteRenderer, [](TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field<int>("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("size", &SpriteRenderer::size)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("pivot", &SpriteRenderer::pivot)
        .Enum("drawMode", &SpriteRenderer::drawMode,
              {{"Simple", SpriteRenderer::DrawMode::Simple},
               {"Sliced", SpriteRenderer::DrawMode::Sliced},
               {"Tiled", SpriteRenderer::DrawMode::Tiled}});
});

}  // namespace ov
