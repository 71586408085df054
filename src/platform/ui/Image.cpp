/*
 * Draws a rectangle, a nine-slice or a plain sprite, tried in that order, after leaving early when
 * nothing would be visible. The swapped-in sprite, if set, decides the branch as well as the
 * picture.
 */
#include "ui/Image.h"

#include "render/Painter.h"
#include "templates/TypeRegistry.h"

namespace ov {

void Image::Draw(Painter& painter, const UIDrawContext& ctx) {
    const Color c = EffectiveColor(ctx.alpha);
    if (c.a <= 0) return;
    Rect dst = ctx.geometry.ScreenRectUnrotated();
    if (dst.w <= 0 || dst.h <= 0) return;
    const std::string& s = ActiveSprite();
    if (s.empty()) {
        painter.FillRect(dst, c);
        return;
    }
    if (type == Type::Sliced) {
        painter.DrawSpriteSliced(s, dst, c, ctx.geometry.scale);
        return;
    }
    if (preserveAspect) {
        const Vec2 size = painter.SpriteSize(s);
        if (size.x > 0 && size.y > 0) {
            // The smaller ratio fits both sides: a 50x50 sprite in 200x100 gets k = min(4, 2) = 2,
            // becomes 100x100 and moves 50 right to sit centred.
            const float k = std::min(dst.w / size.x, dst.h / size.y);
            const float w = size.x * k, h = size.y * k;
            dst = {dst.x + (dst.w - w) * 0.5f, dst.y + (dst.h - h) * 0.5f, w, h};
        }
    }
    painter.DrawSprite(s, dst, c, ctx.geometry.ScreenAngle());
}

OV_REGISTER_COMPONENT(Image, [](TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field<Color>("color", &Image::color)
        .Enum("imageType", &Image::type, {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}})
        .Field("preserveAspect", &Image::preserveAspect)
        .Field<bool>("raycastTarget", &Image::raycastTarget);
});

}  // namespace ov
