/*
 * Reaches a component's transform and name through its game object, with fallbacks while
 * unattached.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"

namespace bassline {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    // Static, so the returned reference stays valid.
    static const std::string none;
    return gameObject_ ? gameObject_->name : none;
}

}  // namespace bassline
