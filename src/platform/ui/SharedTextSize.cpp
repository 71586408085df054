/*
 * Holds a group of texts to one common size. A key of their strings and rounded box sizes is built
 * on every update; when it changes, the texts are laid out one by one and the smallest size that
 * fits becomes the upper limit for the group.
 */
#include "ui/SharedTextSize.h"

#include <algorithm>
#include <cmath>

#include "scene/GameObject.h"
#include "templates/TypeRegistry.h"
#include "text/TextLayout.h"
#include "ui/MeasureFonts.h"
#include "ui/Text.h"
#include "ui/UILayout.h"

namespace ov {

void SharedTextSize::OnUpdate() {
    // Taken before the last loop lowers bestFitMaxSize, so a later fit starts from a text's own
    // limit and can grow again.
    if (ownMax_.size() != texts.size()) {
        ownMax_.clear();
        for (const Handle<Text>& h : texts) ownMax_.push_back(h.Get() ? h->bestFitMaxSize : 0);
    }
    // Laid out again only when a text or a box changed (a language change, a resize).
    std::string key;
    std::vector<Rect> boxes(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        Text* t = texts[i].Get();
        UINodeState state;
        if (!t || !UILayout::StateOf(t->gameObject(), state)) continue;
        boxes[i] = state.geometry.local;
        key += t->text + '\x1f' + std::to_string(std::lround(boxes[i].w)) + 'x' +
               std::to_string(std::lround(boxes[i].h)) + '\x1e';
    }
    if (key == fitted_) return;
    fitted_ = key;
    int shared = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        Text* t = texts[i].Get();
        if (!t || t->text.empty() || boxes[i].w <= 0) continue;
        TextStyle style = t->Style(1);
        style.size = std::max(ownMax_[i], style.minSize);
        const int fits =
            LayoutText(MeasureFonts(), t->text, style, int(std::lround(boxes[i].w)), int(std::lround(boxes[i].h))).size;
        // Zero means nothing measured yet: fits of 40, 28 and 33 end as 28.
        shared = shared == 0 ? fits : std::min(shared, fits);
    }
    if (shared == 0) return;
    shared_ = shared;
    for (size_t i = 0; i < texts.size(); ++i)
        if (Text* t = texts[i].Get()) t->bestFitMaxSize = std::min(ownMax_[i], shared);
}

OV_REGISTER_COMPONENT(SharedTextSize, [](TypeBuilder<SharedTextSize>& t) { t.Field("texts", &SharedTextSize::texts); });

}  // namespace ov
