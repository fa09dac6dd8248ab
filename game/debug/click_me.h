#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/events/game_events_so.h"

namespace bassline {

// Raises its event channel when the pointer goes down on its collider, and shrinks by 10%.
class ClickMe : public Behaviour {
public:
    Ref<GameEventsSO> OnZunnUp;

    void Update() override;
    // Whether the ray from the main camera through `screenPoint` meets this object's collider.
    bool IsUnderPointer(const Vector2& screenPoint) const;
    void OnPointerDownOnCollider();

    template <class V>
    void Visit(V& v) {
        v("OnZunnUp", OnZunnUp);
    }
};

}  // namespace bassline
