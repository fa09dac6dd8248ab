#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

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
//
// Each collider sits on one contact layer (0 to 31) and may ignore layers: two colliders touch
// only when neither ignores the other's layer. A pair that can never touch costs nothing: the
// contact search never looks at it.
class Collider : public Behaviour {
public:
    static constexpr int32_t kLayerCount = 32;

    ~Collider() override;

    Vector3 center{0, 0, 0};  // in the object's local space
    bool isTrigger = false;
    int32_t layer = 0;
    std::vector<int32_t> ignoreLayers;  // layers whose colliders this one never touches

    // The layers this collider can touch, one bit per layer; and its own layer's bit (none for
    // a layer out of range, which then touches nothing).
    uint32_t contactMask() const;
    uint32_t layerBit() const;

    // This volume in world space: the transform's position, rotation and scale applied.
    virtual WorldShape worldShape() const = 0;
    // The same, kept from the last call while nothing it is made of changed: the contact search
    // asks every frame, and most volumes (a pile of money) lie still. Kept for objects at the
    // scene root, whose own transform is all there is to compare; others are worked out anew.
    const WorldShape& currentShape() const;
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Visit(V& v) {
        v("center", center);
        v("isTrigger", isTrigger);
        v("layer", layer);
        v("ignoreLayers", ignoreLayers);
    }
    // Layers out of range fail; the kinds call this from their own check.
    void Validate(const FieldReader& reader) const override;

protected:
    // What the kind's volume is made of besides the transform and `center` (radius, size...).
    virtual Vector4 shapeParameters() const = 0;

private:
    struct ShapeInputs {
        Vector3 position{0}, scale{0}, center{0};
        Quaternion rotation{1, 0, 0, 0};
        Vector4 parameters{0};
        bool operator==(const ShapeInputs&) const = default;
    };
    mutable const Transform* ownTransform_ = nullptr;  // the object's, for its whole life
    mutable ShapeInputs shapeInputs_;
    mutable bool shapeKept_ = false;
    mutable WorldShape shape_;

    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    size_t slot_ = 0;       // in the system's list
    size_t sweepSlot_ = 0;  // in the system's last sweep order, if there (it checks)
};

}  // namespace bassline
