/*
 * Answers where an element lies by asking UILayout for its node state on every call, so the
 * component itself caches nothing.
 */
#include "ui/RectTransform.h"

#include "scene/GameObject.h"
#include "ui/UILayout.h"
#include "templates/TypeRegistry.h"

namespace ov {

std::optional<UIGeometry> RectTransform::Geometry() const {
    UINodeState s;
    if (!UILayout::StateOf(gameObject(), s)) return std::nullopt;
    return s.geometry;
}

Rect RectTransform::ScreenRect() const {
    const auto g = Geometry();
    return g ? g->ScreenRect() : Rect{};
}

Rect RectTransform::CanvasRect() const {
    const auto g = Geometry();
    return g ? g->CanvasRect() : Rect{};
}

// With no layout state this falls back to sizeDelta, which is the full size only when both anchors
// coincide.
Vec2 RectTransform::RectSize() const {
    const auto g = Geometry();
    return g ? Vec2{g->local.w, g->local.h} : sizeDelta;
}

// The pivot is kept: with zero offsets it no longer affects placement, only rotation and scale.
void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

OV_REGISTER_COMPONENT(RectTransform, [](TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
});

}  // namespace ov
