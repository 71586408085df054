#pragma once
// What the chapter and the level lists share: a paged list with a left and a right arrow. The
// arrows page by one with a 0.7 s centred scroll and hide while a scroll runs; the current page is
// the list view's realItemViewItemIndex and nothing else.
#include "scene/Object.h"
#include "templates/TypeRegistry.h"
#include "ui/Button.h"
#include "ui/list/RecyclingListView.h"

class ChoosePageView : public ov::RecyclingListView {
public:
    static constexpr float kPageScrollSeconds = 0.7f;

    ov::Handle<ov::Button> leftArrBtn;
    ov::Handle<ov::Button> rightArrBtn;

    /// -1 pages left, +1 right; ignored while a scroll runs or past the first or last page.
    void OnBtnArrClick(int direction);
    /// An animated, centred scroll to page INDEX, unchecked.
    void ScrollToPage(int index);

    template <class T>
    static void DeclareFields(ov::TypeBuilder<T>& t) {
        ov::RecyclingListView::DeclareFields(t);
        t.template Field<ov::Handle<ov::Button>>("leftArrBtn", &T::leftArrBtn)
            .template Field<ov::Handle<ov::Button>>("rightArrBtn", &T::rightArrBtn);
    }

protected:
    /// Pages in the data.
    virtual int PageCount() const = 0;
    /// Whether the right arrow shows on page INDEX when no scroll runs.
    virtual bool RightArrowShown(int index) const { return index + 1 < PageCount(); }

    /// The list's start after the data exists: the list view's own start, then the arrows' handlers.
    void StartPaging();
    /// The list view's own update, then the arrows.
    void OnUpdate() override;
};
