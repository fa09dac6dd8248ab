#pragma once
#include "engine/physics/collider.h"

namespace bassline {

// An oriented box: `size` along the object's own axes, scaled with the object.
class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};

    WorldShape worldShape() const override;

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v("size", size);
    }
    void Validate(const FieldReader& reader) const override;

protected:
    Vector4 shapeParameters() const override { return Vector4(size, 0); }
};

}  // namespace bassline
