#pragma once
// Example movers showing the three steering schemes; not part of the game's flow.
#include "engine/core/behaviour.h"

namespace bassline {

class Rigidbody;

// Drags sideways while the finger is held.
class PlayerMovementHoldExample : public Behaviour {
public:
    void Update() override;
};

// Rolls its rigid body along the stick direction.
class PlayerMovementJoystickExample : public Behaviour {
public:
    Ref<Rigidbody> body;
    void Start() override;
    void Update() override;
};

// Runs forward and steps between lanes by swiping.
class PlayerMovementSwipeExample : public Behaviour {
public:
    void Update() override;
};

}  // namespace bassline
