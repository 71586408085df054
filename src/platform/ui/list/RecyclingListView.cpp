/*
 * Turns one number, scroll_, into the position of the content object and the set of item instances
 * on screen. Drags, animated scrolls, jumps, count changes and viewport changes all end in the
 * same steps: clamp scroll_, move the content with LayoutContent, then let RefreshVisible swap
 * holders between visible_ and recycled_. ListUpdate has to run each frame, since it notices a
 * resized viewport, ends a released drag and advances the animation. Before Init the count and
 * offset are merely stored; Init loads the template and shows them.
 */
#include "ui/list/RecyclingListView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "time/Easing.h"
#include "engine/Engine.h"
#include "input/Input.h"
#include "base/Log.h"
#include "templates/TemplateLibrary.h"
#include "time/Time.h"
#include "ui/RectTransform.h"

namespace ov {
namespace {

// A press has to travel this far (screen pixels, along the axis) before it scrolls the list, so
// that a tap with a slightly shaky finger stays a tap.
constexpr float kDragThresholdPixels = 10;
// Float sums of frame times may fall short of a duration by a rounding step.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

RecyclingListView::~RecyclingListView() = default;

void RecyclingListView::Init() {
    if (initialized_) return;
    // Set before loading, so a second call does nothing even when the template is missing. The
    // list then counts as initialised and stays empty.
    initialized_ = true;
    if (itemTemplate.empty()) {
        Log::Info("List \"" + gameObject().Path() + "\" has no itemTemplate; it shows nothing");
    } else if (Engine* engine = Engine::Current()) {
        template_ = engine->templates().Load(itemTemplate);
    }
    if (!content) Log::Info("List \"" + gameObject().Path() + "\" has no content; it shows nothing");
    lastViewport_ = ViewportLength();
    // The count and offset may have been set before Init, when no layout was done, so the offset
    // is brought into range for the present viewport first.
    scroll_ = ClampOffset(scroll_);
    LayoutContent();
    RefreshVisible(true);
}

void RecyclingListView::ListUpdate() {
    if (!initialized_) return;
    // A new screen size changes the viewport: keep the current item where snapping would put it.
    if (const float vp = ViewportLength(); std::fabs(vp - lastViewport_) > 0.01f) {
        lastViewport_ = vp;
        // When items are as long as the viewport, their offsets change with it: page 2 starts at
        // 1600 in an 800 wide viewport but at 2000 in a 1000 wide one. A drag or animation in
        // progress is not pulled to the current item; its offset is only clamped.
        if (snapping && count_ > 0 && !dragging_ && !animating_) {
            scroll_ = ClampOffset(
                TargetOffset(std::clamp(realItemViewItemIndex, 0, count_ - 1), snapViewportOffset, snapItemPivot));
        } else {
            scroll_ = ClampOffset(scroll_);
        }
        LayoutContent();
        RefreshVisible(false);
    }
    // Handled before the animation step, because EndDrag may start a snapping scroll that the code
    // below then picks up in the same update.
    if (dragging_) {
        // The release of a press that began on a button goes to the button, not to the list.
        const Input* input = Engine::Get().Find<Input>();
        if (!input || !input->PointerHeld()) EndDrag();
    }
    if (!animating_) return;
    Engine::KeepFramesComing();
    const double elapsed = Time::Current().time - animStart_;
    const float t = animDuration_ <= 0 || elapsed + kTimeEpsilon >= animDuration_
                        ? 1.0f
                        : static_cast<float>(elapsed / animDuration_);
    SetScrollOffset(Lerp(animFrom_, animTo_, ApplyEase(Ease::OutCubic, t)));
    if (animProgress_) {
        // Called through a copy, since the callback may cancel or replace the scroll and thereby
        // overwrite animProgress_ while it is still running.
        const auto progress = animProgress_;
        if (!progress(t)) {
            CancelAnimation();
            return;
        }
    }
    if (t >= 1.0f && animating_) {
        // Taken out before CancelAnimation clears it. As animating_ is already false when it runs,
        // the callback can start the next scroll without the override flag.
        auto done = std::move(animDone_);
        CancelAnimation();
        if (done) done();
    }
}

void RecyclingListView::ResetItems(int count, bool freezeEndEdge, bool keepVelocity) {
    // Measured before count_ changes, as ContentLength depends on it.
    const float oldLength = ContentLength();
    count_ = std::max(0, count);
    if (!keepVelocity) {
        CancelAnimation();
        dragging_ = false;
    }
    // With ten items of length 100 and no spacing, adding two lengthens the content by 200, so an
    // offset of 300 becomes 500 and the distance to the end stays the same.
    if (freezeEndEdge) scroll_ += ContentLength() - oldLength;
    scroll_ = ClampOffset(scroll_);
    // A kept animation may have been heading for an item that no longer exists, so its goal is
    // pulled back to the new end.
    if (animating_) animTo_ = ClampOffset(animTo_);
    if (!initialized_) return;
    LayoutContent();
    RefreshVisible(true);
}

bool RecyclingListView::SmoothScrollTo(int itemIndex, float duration, float normalizedOffsetFromViewportStart,
                                       float normalizedPositionOfItemPivotToUse,
                                       std::function<bool(float)> onProgress, std::function<void()> onDone,
                                       bool overrideCurrentScrollingAnimation) {
    if (itemIndex < 0 || itemIndex >= count_) return false;
    if (animating_ && !overrideCurrentScrollingAnimation) return false;
    const float target = TargetOffset(itemIndex, normalizedOffsetFromViewportStart, normalizedPositionOfItemPivotToUse);
    realItemViewItemIndex = itemIndex;
    // The replaced scroll is dropped without its onDone being called.
    CancelAnimation();
    // Without a duration the scroll completes inside this call, callbacks included, and the result
    // of onProgress is ignored because nothing is left to stop.
    if (duration <= 0) {
        SetScrollOffset(target);
        if (onProgress) onProgress(1.0f);
        if (onDone) onDone();
        return true;
    }
    animating_ = true;
    animFrom_ = scroll_;
    animTo_ = ClampOffset(target);
    animDuration_ = duration;
    animStart_ = Time::Current().time;
    animProgress_ = std::move(onProgress);
    animDone_ = std::move(onDone);
    return true;
}

bool RecyclingListView::ScrollTo(int itemIndex, float normalizedOffsetFromViewportStart,
                                 float normalizedPositionOfItemPivotToUse) {
    if (itemIndex < 0 || itemIndex >= count_) return false;
    realItemViewItemIndex = itemIndex;
    CancelAnimation();
    SetScrollOffset(TargetOffset(itemIndex, normalizedOffsetFromViewportStart, normalizedPositionOfItemPivotToUse));
    return true;
}

// Leaves scroll_ where it is and releases both callbacks along with whatever they captured. onDone
// is not run; ListUpdate moves it out first when the scroll has arrived.
void RecyclingListView::CancelAnimation() {
    animating_ = false;
    animProgress_ = nullptr;
    animDone_ = nullptr;
}

float RecyclingListView::MaxScrollOffset() const { return std::max(0.0f, ContentLength() - ViewportLength()); }

// Clamps first, so callers may pass any offset. Holders that stay in view are moved but not bound
// again, which keeps scrolling cheap.
void RecyclingListView::SetScrollOffset(float offset) {
    scroll_ = ClampOffset(offset);
    if (!initialized_) return;
    LayoutContent();
    RefreshVisible(false);
}

// Without a rectangle the length is 0, and RefreshVisible then shows no items.
float RecyclingListView::ViewportLength() const {
    const RectTransform* rect = viewport ? viewport.Get() : gameObject().GetComponent<RectTransform>();
    if (!rect) return 0;
    const Vec2 size = rect->RectSize();
    return std::max(0.0f, horizontal ? size.x : size.y);
}

float RecyclingListView::ItemLength() const { return itemSize > 0 ? itemSize : ViewportLength(); }

ListViewsHolder* RecyclingListView::GetItemViewsHolderIfVisible(int itemIndex) const {
    for (const auto& h : visible_)
        if (h->ItemIndex == itemIndex) return h.get();
    return nullptr;
}

GameObject* RecyclingListView::ContentObject() const {
    RectTransform* c = content.Get();
    return c ? &c->gameObject() : nullptr;
}

void RecyclingListView::OnDrag(const PointerEventData& e) {
    if (!dragEnabled || !initialized_ || count_ == 0) return;
    const Vec2 p = e.position;
    if (!dragging_) {
        const float moved = horizontal ? p.x - e.pressPosition.x : p.y - e.pressPosition.y;
        // Measured from the press point along the scroll axis alone, so a sideways swipe over a
        // vertical list does not start a drag.
        if (std::fabs(moved) < kDragThresholdPixels) return;
        // The user takes over from any running scroll.
        CancelAnimation();
        dragging_ = true;
        dragStartScroll_ = scroll_;
        // From the press point, so the content stays under the finger from the first move on.
        dragStartPointer_ = e.pressPosition;
        // Taken before the first move; EndDrag compares it with the item nearest at release.
        dragStartItem_ = NearestItem();
    }
    // The pointer moves in screen pixels and scroll_ is in canvas units: at scale 2, a finger
    // going 50 pixels to the right lowers the offset of a horizontal list by 25.
    const float scale = ScreenToCanvasScale();
    // Content follows the finger: right (or, on screen, up) moves it towards its start.
    const float delta = horizontal ? (p.x - dragStartPointer_.x) / scale : -(p.y - dragStartPointer_.y) / scale;
    // Computed from the offset at the drag's start rather than added up per event, so rounding
    // does not accumulate and a finger that returns to the press point restores the starting
    // offset.
    SetScrollOffset(dragStartScroll_ + (horizontal ? -delta : delta));
}

float RecyclingListView::ItemStart(int index) const {
    return paddingStart + static_cast<float>(index) * (ItemLength() + spacing);
}

float RecyclingListView::ContentLength() const {
    // An empty list has no gaps; the formula below would count minus one. Three items of 100 with
    // spacing 10 and padding 5 at both ends give 5 + 300 + 20 + 5 = 330.
    if (count_ <= 0) return paddingStart + paddingEnd;
    return paddingStart + static_cast<float>(count_) * ItemLength() + static_cast<float>(count_ - 1) * spacing +
           paddingEnd;
}

// Lines up a point of the item with a point of the viewport. With item length 200, viewport 600,
// no spacing or padding and both fractions 0.5, item 4 gives 800 + 100 - 300 = 600. Items near
// either end may be clamped short of that alignment.
float RecyclingListView::TargetOffset(int itemIndex, float viewportOffset, float itemPivot) const {
    return ClampOffset(ItemStart(itemIndex) + itemPivot * ItemLength() - viewportOffset * ViewportLength());
}

float RecyclingListView::ClampOffset(float offset) const {
    // std::clamp would let a NaN through, and it would then stay in scroll_ and spoil each later
    // layout.
    if (!std::isfinite(offset)) return 0;
    return std::clamp(offset, 0.0f, MaxScrollOffset());
}

int RecyclingListView::NearestItem() const {
    if (count_ <= 0) return 0;
    const float stride = ItemLength() + spacing;
    if (stride <= 0) return 0;
    const float point = scroll_ + snapViewportOffset * ViewportLength();
    // Inverts TargetOffset and rounds. With pages of 400, no spacing or padding and both fractions
    // 0.5, offset 500 gives (700 - 200) / 400 = 1.25, hence item 1.
    const float i = std::round((point - paddingStart - snapItemPivot * ItemLength()) / stride);
    return std::clamp(static_cast<int>(i), 0, count_ - 1);
}

void RecyclingListView::LayoutContent() {
    RectTransform* c = content.Get();
    if (!c) return;
    // The anchors pin the content to the viewport's starting edge and stretch it across the other
    // axis, so a cross size of 0 means the full width or height. With y pointing up, a vertical
    // list scrolls forward by moving its content up, hence the positive offset there.
    if (horizontal) {
        c->anchorMin = {0, 0};
        c->anchorMax = {0, 1};
        c->pivot = {0, 0.5f};
        c->sizeDelta = {ContentLength(), 0};
        c->anchoredPosition = {-scroll_, 0};
    } else {
        c->anchorMin = {0, 1};
        c->anchorMax = {1, 1};
        c->pivot = {0.5f, 1};
        c->sizeDelta = {0, ContentLength()};
        c->anchoredPosition = {0, scroll_};
    }
}

// Positions are relative to the content, so they do not depend on scroll_; moving the content
// carries the items along. ItemIndex must be set before this is called.
void RecyclingListView::PlaceHolder(ListViewsHolder& holder) const {
    RectTransform* r = holder.RootRect();
    if (!r) return;
    const float start = ItemStart(holder.ItemIndex);
    if (horizontal) {
        r->anchorMin = {0, 0};
        r->anchorMax = {0, 1};
        r->pivot = {0, 0.5f};
        r->sizeDelta = {ItemLength(), 0};
        r->anchoredPosition = {start, 0};
    } else {
        r->anchorMin = {0, 1};
        r->anchorMax = {1, 1};
        r->pivot = {0.5f, 1};
        r->sizeDelta = {0, ItemLength()};
        r->anchoredPosition = {0, -start};
    }
}

void RecyclingListView::RefreshVisible(bool rebindAll) {
    GameObject* parent = ContentObject();
    // Holders whose instance was destroyed by someone else cannot be shown again.
    std::erase_if(visible_, [](const auto& h) { return !h->root; });
    std::erase_if(recycled_, [](const auto& h) { return !h->root; });

    // This empty range stays in place when the list has nothing to show, so the loop below retires
    // all holders and none are built.
    int first = 0, last = -1;
    const float vp = ViewportLength(), length = ItemLength(), stride = length + spacing;
    if (parent && template_ && count_ > 0 && vp > 0 && length > 0) {
        // Division gives a first guess that the loops below trim. With items of 100, spacing 10,
        // viewport 300 and offset 105, the guess is 0 to 3; item 0 ends at 100, before the
        // viewport, so 1 to 3 remain.
        first = std::max(0, static_cast<int>(std::floor((scroll_ - paddingStart) / stride)));
        last = std::min(count_ - 1, static_cast<int>(std::floor((scroll_ + vp - paddingStart) / stride)));
        // Only items that overlap the viewport by more than a rounding step count as in view.
        constexpr float kEdge = 0.01f;
        while (first <= last && ItemStart(first) + length <= scroll_ + kEdge) ++first;
        while (last >= first && ItemStart(last) >= scroll_ + vp - kEdge) --last;
    }

    // Out-of-view holders are retired before any gap is filled, so an item scrolling in can take
    // the instance of one that has just scrolled out.
    for (auto it = visible_.begin(); it != visible_.end();) {
        const int i = (*it)->ItemIndex;
        if (i >= first && i <= last) {
            ++it;
            continue;
        }
        if (GameObject* r = (*it)->root.Get()) {
            r->SetActive(false);
            r->name = (*it)->baseName;
        }
        recycled_.push_back(std::move(*it));
        it = visible_.erase(it);
    }

    for (int i = first; i <= last; ++i) {
        auto pos = std::find_if(visible_.begin(), visible_.end(),
                                [i](const auto& h) { return h->ItemIndex >= i; });
        if (pos != visible_.end() && (*pos)->ItemIndex == i) {
            PlaceHolder(**pos);
            if (rebindAll) UpdateViewsHolder(**pos);
            continue;
        }
        std::unique_ptr<ListViewsHolder> holder;
        if (!recycled_.empty()) {
            holder = std::move(recycled_.back());
            recycled_.pop_back();
            holder->ItemIndex = i;
        } else {
            holder = CreateViewsHolder(i);
            if (!holder || !holder->root) {
                // Logged once per list, although later refreshes try to build again. The remaining
                // items of this pass are left out.
                if (!buildFailed_)
                    Log::Info("List \"" + gameObject().Path() + "\" could not build an item from \"" + itemTemplate +
                              "\"");
                buildFailed_ = true;
                return;
            }
            holder->ItemIndex = i;
        }
        // The reference stays valid after the move below, because only the owning pointer changes
        // place and not the holder itself.
        ListViewsHolder& h = *holder;
        // Inserting before the first larger index keeps visible_ in ascending order, which the
        // search at the top of the loop relies on.
        pos = std::find_if(visible_.begin(), visible_.end(), [i](const auto& v) { return v->ItemIndex > i; });
        visible_.insert(pos, std::move(holder));
        if (GameObject* r = h.root.Get()) {
            r->name = h.baseName + "_" + std::to_string(i);
            r->SetActive(true);
        }
        PlaceHolder(h);
        // Done regardless of rebindAll, since a recycled holder still carries the content of its
        // former item.
        UpdateViewsHolder(h);
    }
}

void RecyclingListView::EndDrag() {
    dragging_ = false;
    if (!snapping || count_ <= 0) return;
    const float moved = scroll_ - dragStartScroll_;
    int target = NearestItem();
    // With items of 400 and a threshold of 0.15, moving more than 60 units is enough to go one
    // item on, even though rounding would still choose the starting item. The clamp below keeps
    // this within the list at both ends.
    if (target == dragStartItem_ && std::fabs(moved) > snapThreshold * ItemLength())
        target += moved > 0 ? 1 : -1;
    target = std::clamp(target, 0, count_ - 1);
    SmoothScrollTo(target, snapDuration, snapViewportOffset, snapItemPivot, {}, {}, true);
}

float RecyclingListView::ScreenToCanvasScale() const {
    const RectTransform* rect = viewport ? viewport.Get() : gameObject().GetComponent<RectTransform>();
    const auto g = rect ? rect->Geometry() : std::nullopt;
    // Falls back to 1 when the geometry is unavailable or its scale is not positive, because
    // OnDrag divides by the result.
    return g && g->scale > 0 ? g->scale : 1.0f;
}

}  // namespace ov
