#pragma once
// The items of a list view and the change notification that keeps the view in line with them.
// Code may fill List() directly and then call NotifyListChangedExternally, or use the operations
// below, which notify by themselves.
//
//   Data = std::make_unique<ov::ListDataHelper<PageModel>>(*this, /*keepVelocityOnCountChange=*/true);
//   Data->List().clear(); Data->List().push_back(model); Data->NotifyListChangedExternally();
#include <cstddef>
#include <utility>
#include <vector>

#include "scene/Object.h"
#include "ui/list/RecyclingListView.h"

namespace ov {

template <class T>
class ListDataHelper {
public:
    /// Notifies VIEW; with KEEP_VELOCITY a count change lets a running scroll or drag go on.
    ListDataHelper(RecyclingListView& view, bool keepVelocityOnCountChange)
        : view_(&view), keepVelocity_(keepVelocityOnCountChange) {}

    int Count() const { return static_cast<int>(items_.size()); }
    /// The item at INDEX (0 to Count() - 1).
    T& operator[](int index) { return items_[static_cast<size_t>(index)]; }
    const T& operator[](int index) const { return items_[static_cast<size_t>(index)]; }
    /// The underlying list; tell the view with NotifyListChangedExternally after changing it.
    std::vector<T>& List() { return items_; }
    const std::vector<T>& List() const { return items_; }

    /// The view takes the list's count and shows every item in view afresh.
    void NotifyListChangedExternally(bool freezeEndEdge = false) {
        if (RecyclingListView* v = view_.Get()) v->ResetItems(Count(), freezeEndEdge, keepVelocity_);
    }
    void ResetItems(std::vector<T> items, bool freezeEndEdge = false) {
        items_ = std::move(items);
        NotifyListChangedExternally(freezeEndEdge);
    }
    void InsertOne(int index, T item, bool freezeEndEdge = false) {
        items_.insert(items_.begin() + Clamp(index), std::move(item));
        NotifyListChangedExternally(freezeEndEdge);
    }
    void InsertItemsAtEnd(std::vector<T> items, bool freezeEndEdge = false) {
        for (T& item : items) items_.push_back(std::move(item));
        NotifyListChangedExternally(freezeEndEdge);
    }
    /// Removes the item at INDEX; an index outside the list changes nothing.
    void RemoveOne(int index, bool freezeEndEdge = false) {
        if (index < 0 || index >= Count()) return;
        items_.erase(items_.begin() + index);
        NotifyListChangedExternally(freezeEndEdge);
    }

private:
    std::ptrdiff_t Clamp(int index) const {
        return index < 0 ? 0 : index > Count() ? Count() : index;
    }

    Handle<RecyclingListView> view_;
    bool keepVelocity_;
    std::vector<T> items_;
};

}  // namespace ov
