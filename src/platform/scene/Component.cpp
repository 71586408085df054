/*
 * Works out whether a component is live from its own flags and its object's state, and passes a
 * change of the enabled flag on to the scene.
 */
#include "scene/Component.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"

namespace ov {

Component::~Component() = default;

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroying_ && owner_ && owner_->ActiveInHierarchy() && !owner_->IsDestroying();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Otherwise only the flag changes; a later activation reads it.
    if (!owner_ || !owner_->ActiveInHierarchy() || !created_ || destroying_) return;
    if (enabled) {
        owner_->scene().EnableComponent(*this);
    } else {
        owner_->scene().DisableComponent(*this);
    }
}

}  // namespace ov
