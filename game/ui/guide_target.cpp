/*
 * Marks enter a shared ordered list when enabled and leave it when disabled; Shown filters that
 * list for the guide.
 */
#include "game/ui/guide_target.h"

#include "engine/core/transform.h"
#include "game/utility/shown_in_order.h"

namespace bassline {

void GuideTarget::OnEnable() { ShownInOrder<GuideTarget>::Show(this); }

void GuideTarget::OnDisable() { ShownInOrder<GuideTarget>::Hide(this); }

Vector3 GuideTarget::StandPosition() const {
    // Without a stand point the height is dropped: a mark at (2, 3, 5) gives (2, 0, 5).
    if (standPoint) return standPoint->position();
    const Vector3 at = transform()->position();
    return {at.x, 0, at.z};
}

std::vector<GuideTarget*> GuideTarget::Shown() {
    std::vector<GuideTarget*> shown;
    for (const Ref<GuideTarget>& mark : ShownInOrder<GuideTarget>::Items())
        if (mark && mark->isActiveAndEnabled()) shown.push_back(mark.get());
    return shown;
}

}  // namespace bassline
