/*
 * Starts a tween of a button's anchored position; a button without a RectTransform stays where it
 * is.
 */
#include "selection/SlideIn.h"

#include "engine/Engine.h"
#include "time/Tweens.h"
#include "ui/RectTransform.h"

void SlideIn::CornerButton(ov::GameObject& button) {
    ov::RectTransform* rect = button.GetComponent<ov::RectTransform>();
    if (!rect) return;
    ov::Handle<ov::RectTransform> r(rect);
    ov::Engine::Get().tweens().Vec2To(
        rect, [r] { return r ? r->anchoredPosition : ov::Vec2{}; },
        [r](ov::Vec2 v) {
            // Looked up on each step, so a rectangle destroyed mid-slide is skipped.
            if (ov::RectTransform* t = r.Get()) t->anchoredPosition = v;
        },
        kCorner, kSeconds);
}
