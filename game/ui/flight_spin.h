#pragma once
// Money notes that spin as they fly: while its object moves, its drawing (the VisualTransform
// beside it) turns about the vertical and tumbles a little; at rest it finishes the turn it is
// in and lies as it was placed. Drawn only: the object's transforms never turn.
#include "engine/anim/visual_transform.h"
#include "engine/core/behaviour.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class FlightSpin : public Behaviour {
public:
    float turnsPerSecond = 2.5f;
    float tumble = 25;          // degrees the note rocks about its length while it flies
    float movingSpeed = 0.6f;   // world units a second above which the object flies

    template <class V>
    void Visit(V& v) {
        v("turnsPerSecond", turnsPerSecond);
        v("tumble", tumble);
        v("movingSpeed", movingSpeed);
        if constexpr (kWritesRunTimeFields<V>) v("spinning", spinning_);
    }

    void OnEnable() override;
    void Update() override;

private:
    Vector3 last_{0, 0, 0};
    float angle_ = 0;  // degrees turned in the flight so far
    bool spinning_ = false;
};

}  // namespace bassline
