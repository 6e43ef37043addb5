/*
 * Switches a component on or off and answers questions that depend on its owning object; a switch
 * reaches the runtime only while that object is active in the hierarchy.
 */
#include "engine/scene/component.h"

#include "engine/loop/runtime.h"

namespace engine {

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on || destroyed_) return;
    enabled_ = on;
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (on)
        owner_->rt_->Activate(this);
    else
        owner_->rt_->Deactivate(this);
}

}  // namespace engine
