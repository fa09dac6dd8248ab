/*
 * Reduces a capsule to a world-space segment and radius, and checks the fields read from content.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_reader.h"
#include "engine/physics/collider_placement.h"

namespace bassline {

WorldShape CapsuleCollider::worldShape() const {
    const Transform* t = transform();
    // The value indexes vectors below, so a number outside the enum must not get through.
    const int axis = std::clamp(static_cast<int>(direction), 0, 2);
    const Vector3 scale = glm::abs(t->lossyScale());
    const float worldRadius = radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // At scale 1, height 2 and radius 0.5 leave 1 - 0.5 = 0.5 either side of the middle; height
    // 0.5 would give -0.25, so it becomes 0, a ball.
    const float halfSegment = std::max(height * 0.5f * scale[axis] - worldRadius, 0.0f);
    Vector3 localAxis(0);
    localAxis[axis] = 1;
    const Vector3 mid = WorldCentre(*t, center);
    const Vector3 along = t->rotation() * localAxis * halfSegment;
    return MakeCapsuleShape(mid - along, mid + along, worldRadius);
}

void CapsuleCollider::Validate(const FieldReader& reader) const {
    Collider::Validate(reader);
    if (!(radius >= 0)) reader.Fail("radius", "must not be negative, got " + std::to_string(radius));
    if (!(height >= 0)) reader.Fail("height", "must not be negative, got " + std::to_string(height));
}

}  // namespace bassline
