#pragma once
#include "engine/physics/collider.h"

namespace bassline {

// A ball; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    WorldShape worldShape() const override;

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v("radius", radius);
    }
    void Validate(const FieldReader& reader) const override;

protected:
    Vector4 shapeParameters() const override { return Vector4(radius, 0, 0, 0); }
};

}  // namespace bassline
