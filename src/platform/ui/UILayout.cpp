/*
 * Computes placement, alpha, pointer flags and clip from the top of a UI tree downwards, deriving
 * a child's state from its parent's. Collect finds the canvases that form layers, sorts them and
 * emits their elements, while StateOf runs the same RootState and ChildState steps along the
 * ancestors of a single object. Nothing is cached, so a result describes the tree only as it was
 * at the call.
 */
#include "ui/UILayout.h"

#include <algorithm>

#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/CanvasScaler.h"
#include "ui/RectMask2D.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"

namespace ov {
namespace {

Canvas* EnabledCanvas(const GameObject& o) {
    Canvas* c = o.GetComponent<Canvas>();
    return c && c->Enabled() ? c : nullptr;
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, Rect b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
    // Rectangles that don't meet give a clip of zero width or height, which still counts as a
    // clip, unlike an empty optional.
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Needs the final geometry of the object in s, because a mask clips to the object's own screen
// rectangle. That is a bounding box, so a rotated mask clips to the box around it.
void ApplyGroupAndMask(UINodeState& s, const GameObject& o) {
    if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && g->Enabled()) {
        // The group starts afresh from its own values. Otherwise alphas multiply, so 0.5 inside
        // 0.5 gives 0.25, and a flag turned off above stays off.
        if (g->ignoreParentGroups) {
            s.alpha = g->alpha;
            s.blocksRaycasts = g->blocksRaycasts;
            s.interactable = g->interactable;
        } else {
            s.alpha *= g->alpha;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            s.interactable = s.interactable && g->interactable;
        }
    }
    if (const RectMask2D* m = o.GetComponent<RectMask2D>(); m && m->Enabled())
        s.geometry.clip = Intersect(s.geometry.clip, s.geometry.ScreenRect());
}

struct Layer {
    Canvas* canvas;
    bool root;
};

// A nested canvas without overrideSorting adds no layer and is drawn as part of the canvas around
// it. The search goes on below it, so an overriding canvas deeper down is still found.
void FindLayers(const GameObject& o, bool insideCanvas, std::vector<Layer>& out) {
    if (!o.ActiveInHierarchy() || o.IsDestroying()) return;
    if (Canvas* c = EnabledCanvas(o)) {
        if (!insideCanvas) {
            out.push_back({c, true});
            insideCanvas = true;
        } else if (c->overrideSorting) {
            out.push_back({c, false});
        }
    }
    for (const auto& child : o.Children()) FindLayers(*child, insideCanvas, out);
}

void Emit(const GameObject& o, const UINodeState& s, std::vector<UIElement>& out) {
    out.push_back({const_cast<GameObject*>(&o), s});
    for (const auto& child : o.Children()) {
        if (!child->ActiveInHierarchy() || child->IsDestroying()) continue;
        if (Canvas* c = EnabledCanvas(*child); c && c->overrideSorting) continue;  // a layer of its own
        Emit(*child, UILayout::ChildState(s, *child), out);
    }
}

}  // namespace

UINodeState UILayout::RootState(const Canvas& root) {
    UINodeState s;
    const Vec2 screen = Screen::Size();
    const GameObject& o = root.gameObject();
    const CanvasScaler* scaler = o.GetComponent<CanvasScaler>();
    const float scale = scaler && scaler->Enabled() ? scaler->ScaleFactor(screen) : 1.0f;
    // The root is laid out in canvas units: a 1920 by 1080 screen at scale 2 gives 960 by 540. The
    // local rectangle then starts at (-480, -270), and the translation by (480, 270) puts the
    // canvas origin at the bottom-left.
    const float w = screen.x / scale, h = screen.y / scale;
    s.geometry.local = {-w * 0.5f, -h * 0.5f, w, h};
    s.geometry.toCanvas = Affine2::Translate({w * 0.5f, h * 0.5f});
    s.geometry.scale = scale;
    s.geometry.screenHeight = screen.y;
    s.rootCanvas = const_cast<Canvas*>(&root);
    ApplyGroupAndMask(s, o);
    return s;
}

UINodeState UILayout::ChildState(const UINodeState& parent, const GameObject& child) {
    UINodeState s = parent;
    const Rect& p = parent.geometry.local;
    Vec2 pos{child.localPosition().x, child.localPosition().y};
    if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
        const Vec2 amin{p.x + rt->anchorMin.x * p.w, p.y + rt->anchorMin.y * p.h};
        const Vec2 amax{p.x + rt->anchorMax.x * p.w, p.y + rt->anchorMax.y * p.h};
        // sizeDelta is added to the span between the anchors. In a parent 960 wide, anchors 0 and
        // 1 with a delta of -20 give a width of 940; equal anchors make the delta the whole width.
        const Vec2 size = amax - amin + rt->sizeDelta;
        const Vec2 ref{Lerp(amin.x, amax.x, rt->pivot.x), Lerp(amin.y, amax.y, rt->pivot.y)};
        pos += ref + rt->anchoredPosition;
        // The rectangle is stored relative to the pivot, so the rotation and scale below turn
        // around the pivot: width 100 with pivot 0.25 runs from -25 to 75.
        s.geometry.local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    }
    // An object without a rectangle passes its parent's rectangle on, moved by its transform.
    s.geometry.toCanvas = parent.geometry.toCanvas * Affine2::Translate(pos) *
                          Affine2::Rotate(child.localEulerAngles().z) *
                          Affine2::Scale({child.localScale().x, child.localScale().y});
    ApplyGroupAndMask(s, child);
    return s;
}

bool UILayout::StateOf(const GameObject& object, UINodeState& out) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->Parent()) chain.push_back(o);
    // The outermost enabled canvas is the root; the chain runs from it down to OBJECT.
    size_t rootIndex = chain.size();
    // No break here: a later match lies further out and replaces the earlier one.
    for (size_t i = 0; i < chain.size(); ++i)
        if (EnabledCanvas(*chain[i])) rootIndex = i;
    if (rootIndex == chain.size()) return false;
    UINodeState s = RootState(*EnabledCanvas(*chain[rootIndex]));
    // Runs from just below the root down to index 0, the object itself. When the object is the
    // root canvas, the loop does nothing.
    for (size_t i = rootIndex; i-- > 0;) s = ChildState(s, *chain[i]);
    out = s;
    return true;
}

void UILayout::Collect(const Scene& scene, std::vector<UIElement>& out) {
    std::vector<Layer> layers;
    for (const auto& root : scene.Roots()) FindLayers(*root, false, layers);
    // A stable sort keeps layers of equal sortingOrder in the scene order in which they were
    // found.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.canvas->sortingOrder < b.canvas->sortingOrder; });
    for (const Layer& layer : layers) {
        UINodeState s;
        if (layer.root) {
            // A nested layer goes through StateOf instead, so it keeps the position, alpha and
            // clip inherited from its ancestors although it is drawn separately.
            s = RootState(*layer.canvas);
        } else if (!StateOf(layer.canvas->gameObject(), s)) {
            continue;
        }
        Emit(layer.canvas->gameObject(), s, out);
    }
}

}  // namespace ov
