#pragma once
// A scrolling list that keeps only the item instances in view alive and reuses them as items
// scroll in and out (paged lists: one item fills the viewport). Subclasses say how to build a
// holder for an item and how to show an item in a holder; the list does the layout, the recycling,
// dragging with optional snapping, and animated scrolling to an item.
//
//   list:  viewport (this object's rectangle, usually with a RectMask2D and a clear Image so drags
//          start anywhere on it) > content (moved as the list scrolls) > item instances
//   items: item i starts at paddingStart + i * (itemSize + spacing) along the axis and fills the
//          content across it.
//
// Index
//   Init, ListUpdate ........ the subclass calls these from its own start and per-frame update
//   ResetItems .............. the item count changed (ListDataHelper calls it)
//   SmoothScrollTo, ScrollTo  scroll to an item; both record realItemViewItemIndex
//   IsAnimating, IsDragging . state for arrows and clicks
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/Component.h"
#include "templates/TypeRegistry.h"
#include "ui/PointerHandlers.h"
#include "ui/RectTransform.h"
#include "ui/list/ListViewsHolder.h"

namespace ov {

class Template;

class RecyclingListView : public Component, public IDragHandler {
public:
    // List parameters (template fields; see DeclareFields).
    /// Resource path of the item template ("Prefabs/UI/Items/ChapterPage").
    std::string itemTemplate;
    /// Parent of the item instances; scrolled by moving it inside the viewport.
    Handle<RectTransform> content;
    /// The visible window; this object's rectangle when not given.
    Handle<RectTransform> viewport;
    bool horizontal = true;
    /// Length of an item along the axis; 0 or less makes each item as long as the viewport (pages).
    float itemSize = 0;
    float spacing = 0;
    float paddingStart = 0;
    float paddingEnd = 0;
    bool dragEnabled = true;
    /// After a drag, scroll to the item nearest the snap point of the viewport.
    bool snapping = false;
    float snapDuration = 0.3f;
    /// A drag longer than this fraction of an item goes on to the next item in its direction even
    /// when the nearest item is still the one it started from.
    float snapThreshold = 0.15f;
    /// Where snapping puts an item: this fraction of the viewport ...
    float snapViewportOffset = 0.5f;
    /// ... holds this fraction of the item (0.5 and 0.5 centre it).
    float snapItemPivot = 0.5f;

    /// The current item: the index of the item of the last scroll to an item (animated or
    /// immediate), whether it came from code or from snapping. 0 before any such scroll; dragging
    /// without snapping leaves it as it is.
    int realItemViewItemIndex = 0;

    ~RecyclingListView() override;

    /// Loads the item template and lays out the items known so far. Does nothing when already
    /// initialised. Call it from the subclass's start.
    void Init();
    bool IsInitialized() const { return initialized_; }
    /// Runs the scroll animation and ends a drag whose press was released. Call it first in the
    /// subclass's per-frame update.
    void ListUpdate();

    int GetItemsCount() const { return count_; }
    /// The item count changed: lay out again and rebind every holder in view. FREEZE_END_EDGE keeps
    /// the distance of the viewport from the content's end instead of from its start. Without
    /// KEEP_VELOCITY a running animated scroll or drag stops.
    void ResetItems(int count, bool freezeEndEdge = false, bool keepVelocity = false);

    /// Scrolls over DURATION seconds of game time so that the point at
    /// NORMALIZED_POSITION_OF_ITEM_PIVOT of the item comes to lie at
    /// NORMALIZED_OFFSET_FROM_VIEWPORT_START of the viewport (clamped to the content's ends).
    /// ON_PROGRESS gets the progress (0 to 1) each frame and may stop the scroll by returning false;
    /// ON_DONE runs when the scroll arrives. While another animated scroll runs, nothing happens
    /// unless OVERRIDE is set. False when nothing was started (no such item, or busy).
    bool SmoothScrollTo(int itemIndex, float duration, float normalizedOffsetFromViewportStart = 0,
                        float normalizedPositionOfItemPivotToUse = 0,
                        std::function<bool(float)> onProgress = {}, std::function<void()> onDone = {},
                        bool overrideCurrentScrollingAnimation = false);
    /// The same placement at once; stops a running animated scroll.
    bool ScrollTo(int itemIndex, float normalizedOffsetFromViewportStart = 0,
                  float normalizedPositionOfItemPivotToUse = 0);
    /// True from the start of an animated scroll until it arrives or is stopped.
    bool IsAnimating() const { return animating_; }
    /// Stops a running animated scroll where it stands.
    void CancelAnimation();
    /// True from the moment a press on the list has moved far enough to scroll it until its release.
    bool IsDragging() const { return dragging_; }

    /// How far the content is scrolled from its start, in canvas units; and the farthest it goes.
    float ScrollOffset() const { return scroll_; }
    float MaxScrollOffset() const;
    void SetScrollOffset(float offset);
    float ViewportLength() const;
    float ItemLength() const;

    /// The holder showing ITEM_INDEX, or null when that item is not in view.
    ListViewsHolder* GetItemViewsHolderIfVisible(int itemIndex) const;
    size_t VisibleItemsCount() const { return visible_.size(); }
    /// Holders built so far (shown and waiting for reuse).
    size_t CreatedHoldersCount() const { return visible_.size() + recycled_.size(); }

    void OnDrag(const PointerEventData& e) override;

    /// Registers the list parameters above for a list type T.
    template <class T>
    static void DeclareFields(TypeBuilder<T>& t) {
        t.template Field<std::string>("itemTemplate", &T::itemTemplate)
            .template Field<Handle<RectTransform>>("content", &T::content)
            .template Field<Handle<RectTransform>>("viewport", &T::viewport)
            .template Field<bool>("horizontal", &T::horizontal)
            .template Field<float>("itemSize", &T::itemSize)
            .template Field<float>("spacing", &T::spacing)
            .template Field<float>("paddingStart", &T::paddingStart)
            .template Field<float>("paddingEnd", &T::paddingEnd)
            .template Field<bool>("dragEnabled", &T::dragEnabled)
            .template Field<bool>("snapping", &T::snapping)
            .template Field<float>("snapDuration", &T::snapDuration)
            .template Field<float>("snapThreshold", &T::snapThreshold)
            .template Field<float>("snapViewportOffset", &T::snapViewportOffset)
            .template Field<float>("snapItemPivot", &T::snapItemPivot)
            .template Field<int>("realItemViewItemIndex", &T::realItemViewItemIndex);
    }

protected:
    RecyclingListView() = default;

    /// A new holder for ITEM_INDEX, initialised from ItemTemplate() under ContentObject(); null when
    /// it could not be built.
    virtual std::unique_ptr<ListViewsHolder> CreateViewsHolder(int itemIndex) = 0;
    /// Shows the item HOLDER.ItemIndex in HOLDER (new or recycled).
    virtual void UpdateViewsHolder(ListViewsHolder& holder) = 0;

    /// The loaded item template (null before Init or when it is missing).
    const Template* ItemTemplate() const { return template_.get(); }
    GameObject* ContentObject() const;

    /// Lists that do nothing else per frame get their list update here.
    void OnUpdate() override { ListUpdate(); }

private:
    float ItemStart(int index) const;
    float ContentLength() const;
    float TargetOffset(int itemIndex, float viewportOffset, float itemPivot) const;
    float ClampOffset(float offset) const;
    /// The item whose snap point lies nearest the viewport's snap point.
    int NearestItem() const;
    void LayoutContent();
    void PlaceHolder(ListViewsHolder& holder) const;
    /// Puts holders on the items in view, recycling those out of view; with REBIND_ALL every holder
    /// in view is shown afresh (the data changed).
    void RefreshVisible(bool rebindAll);
    void EndDrag();
    float ScreenToCanvasScale() const;

    bool initialized_ = false;
    std::shared_ptr<const Template> template_;
    int count_ = 0;
    float scroll_ = 0;
    std::vector<std::unique_ptr<ListViewsHolder>> visible_;   // ascending ItemIndex
    std::vector<std::unique_ptr<ListViewsHolder>> recycled_;  // roots inactive
    bool buildFailed_ = false;
    float lastViewport_ = 0;

    bool animating_ = false;
    float animFrom_ = 0, animTo_ = 0, animDuration_ = 0;
    double animStart_ = 0;
    std::function<bool(float)> animProgress_;
    std::function<void()> animDone_;

    bool dragging_ = false;
    float dragStartScroll_ = 0;
    Vec2 dragStartPointer_{};
    int dragStartItem_ = 0;
};

}  // namespace ov
