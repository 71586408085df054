/*
 * Turns arrow presses into animated scrolls of one page and sets both arrows anew on each update.
 * StartPaging connects the presses to OnBtnArrClick, which drops those it cannot serve. The
 * derived list supplies the page count and may keep the right arrow up on the last page.
 */
#include "selection/ChoosePageView.h"

#include <string>

#include "scene/GameObject.h"
#include "base/Log.h"

void ChoosePageView::OnBtnArrClick(int direction) {
    const int index = realItemViewItemIndex;
    ov::Log::Info("11click:" + std::to_string(index) + " " + std::to_string(direction));
    if (IsAnimating()) return;
    // With 3 pages, a right press on index 2 gives 3 and a left press on index 0 gives -1; both
    // are dropped.
    if (index + direction >= PageCount() || index + direction < 0) return;
    ov::Log::Info("click:" + std::to_string(index) + "  " + std::to_string(direction));
    SmoothScrollTo(index + direction, kPageScrollSeconds, 0.5f, 0.5f, {}, {}, false);
}

void ChoosePageView::ScrollToPage(int index) { SmoothScrollTo(index, kPageScrollSeconds, 0.5f, 0.5f, {}, {}, false); }

void ChoosePageView::StartPaging() {
    // Call once: each call adds another pair of listeners.
    Init();
    ov::Handle<ChoosePageView> self(this);
    if (ov::Button* left = leftArrBtn.Get())
        left->onClick.AddListener([self] {
            if (ChoosePageView* v = self.Get()) v->OnBtnArrClick(-1);
        });
    if (ov::Button* right = rightArrBtn.Get())
        right->onClick.AddListener([self] {
            if (ChoosePageView* v = self.Get()) v->OnBtnArrClick(1);
        });
}

void ChoosePageView::OnUpdate() {
    ListUpdate();
    const bool scrolling = IsAnimating();
    const int index = realItemViewItemIndex;
    if (ov::Button* left = leftArrBtn.Get()) left->gameObject().SetActive(!scrolling && index != 0);
    if (ov::Button* right = rightArrBtn.Get()) {
        right->gameObject().SetActive(!scrolling && RightArrowShown(index));
        // An arrow that stays up with no page beyond it is drawn disabled and takes no press.
        right->interactable = index + 1 < PageCount();
    }
}
