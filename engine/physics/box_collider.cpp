/*
 * Builds the box's world-space shape from its local size and centre, and checks the size read from
 * content.
 */
#include "engine/physics/box_collider.h"

#include "engine/content/field_reader.h"
#include "engine/physics/collider_placement.h"

namespace bassline {

WorldShape BoxCollider::worldShape() const {
    const Transform* t = transform();
    // Half extents: size 2 at scale -3 gives 0.5 * 2 * 3 = 3.
    return MakeBoxShape(WorldCentre(*t, center), t->rotation(), 0.5f * size * glm::abs(t->lossyScale()));
}

void BoxCollider::Validate(const FieldReader& reader) const {
    Collider::Validate(reader);
    // Written as a negated >= so that NaN fails too.
    if (!(size.x >= 0 && size.y >= 0 && size.z >= 0))
        reader.Fail("size", "must not be negative, got [" + std::to_string(size.x) + ", " + std::to_string(size.y) +
                                ", " + std::to_string(size.z) + "]");
}

}  // namespace bassline
