#pragma once
// Shows the player the way to the current target of the tutorial or of a hint: an arrow on the
// floor at the player's feet turns along the walk there, and the display's edge marker points
// at the target while it is off screen. `targetPosition` is where the player should go (null
// when there is nowhere), so a run without a screen can follow it too.
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class GuideTarget;
class Tutorial;

class Guide : public Behaviour {
public:
    Ref<Transform> player;
    Ref<GameObject> groundArrow;  // lies on the floor, pointing along its local +z
    Ref<Tutorial> tutorial;
    float arrowDistance = 0.9f;   // from the player's feet to the arrow's centre
    float arriveDistance = 1.2f;  // the arrow hides this close to the target
    float turnSharpness = 10;     // how quickly the arrow turns, per second

    // Run time.
    Ref<GuideTarget> target;
    std::optional<Vector3> targetPosition;

    void Update() override;

    template <class V>
    void Visit(V& v) {
        v("player", player);
        v("groundArrow", groundArrow);
        v("tutorial", tutorial);
        v("arrowDistance", arrowDistance);
        v("arriveDistance", arriveDistance);
        v("turnSharpness", turnSharpness);
        if constexpr (kWritesRunTimeFields<V>) {
            v("target", target);
            v("targetPosition", targetPosition);
        }
    }

private:
    GuideTarget* CurrentTarget() const;
    void PlaceArrow(bool shown);
    Vector3 WalkDirection(const Vector3& from, const Vector3& to) const;
    bool wasShown_ = false;
};

}  // namespace bassline
