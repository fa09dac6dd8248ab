#include "game/ui/guide_target.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace bassline {
namespace {

std::vector<Ref<GuideTarget>>& Marks() {
    static std::vector<Ref<GuideTarget>> marks;
    return marks;
}

void Forget(const GuideTarget* mark) {
    auto& marks = Marks();
    marks.erase(std::remove_if(marks.begin(), marks.end(),
                               [mark](const Ref<GuideTarget>& m) { return !m || m.get() == mark; }),
                marks.end());
}

}  // namespace

void GuideTarget::OnEnable() {
    Forget(this);
    Marks().emplace_back(this);
}

void GuideTarget::OnDisable() { Forget(this); }

Vector3 GuideTarget::StandPosition() const {
    if (standPoint) return standPoint->position();
    const Vector3 at = transform()->position();
    return {at.x, 0, at.z};
}

std::vector<GuideTarget*> GuideTarget::Shown() {
    std::vector<GuideTarget*> shown;
    for (const Ref<GuideTarget>& mark : Marks())
        if (mark && mark->isActiveAndEnabled()) shown.push_back(mark.get());
    return shown;
}

}  // namespace bassline
