#pragma once
#include "engine/content/enum_names.h"
#include "engine/physics/collider.h"

namespace bassline {

// The local axis a capsule's height runs along.
enum class CapsuleDirection : int { X = 0, Y = 1, Z = 2 };
BASSLINE_ENUM_NAMES(CapsuleDirection, {"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z});

// A segment with a radius. `height` is the full length, end caps included; a height below
// twice the radius makes a ball. The radius scales with the larger of the two cross axes.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;

    WorldShape worldShape() const override;

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v("radius", radius);
        v("height", height);
        v("direction", direction);
    }
    void Validate(const FieldReader& reader) const override;

protected:
    Vector4 shapeParameters() const override { return Vector4(radius, height, static_cast<float>(direction), 0); }
};

}  // namespace bassline
