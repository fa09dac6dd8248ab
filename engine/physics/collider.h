#pragma once
#include <cstddef>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/physics/world_shape.h"

namespace bassline {

class FieldReader;
class PhysicsSystem;
class Rigidbody;

// A volume of its game object. While the object is active and the collider enabled it takes
// part in contact detection; a trigger reports contacts that begin (OnTriggerEnter) to the
// behaviours of both objects.
class Collider : public Behaviour {
public:
    ~Collider() override;

    Vector3 center{0, 0, 0};  // in the object's local space
    bool isTrigger = false;

    // This volume in world space: the transform's position, rotation and scale applied.
    virtual WorldShape worldShape() const = 0;
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Visit(V& v) {
        v("center", center);
        v("isTrigger", isTrigger);
    }

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    size_t slot_ = 0;
};

}  // namespace bassline
