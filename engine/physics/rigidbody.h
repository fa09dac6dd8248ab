#pragma once
#include <cstddef>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace bassline {

class PhysicsSystem;

// A body moved by its velocity every physics step. There is no collision response: bodies
// pass through each other and through floors, and contacts only report to triggers.
// A kinematic body is moved by its transform alone; velocity and gravity leave it in place.
class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    Vector3 velocity{0, 0, 0};         // units per second, world space
    Vector3 angularVelocity{0, 0, 0};  // radians per second about world axes
    bool useGravity = true;
    bool isKinematic = false;

    void OnEnable() override;
    void OnDisable() override;

    // One step of `dt` seconds under `gravity`.
    void Integrate(float dt, const Vector3& gravity);

    template <class V>
    void Visit(V& v) {
        v("velocity", velocity);
        v("angularVelocity", angularVelocity);
        v("useGravity", useGravity);
        v("isKinematic", isKinematic);
    }

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    size_t slot_ = 0;
};

}  // namespace bassline
