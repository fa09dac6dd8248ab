/*
 * Turns a sphere collider's local centre and radius into a world-space shape and checks the radius
 * it was loaded with.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/content/field_reader.h"
#include "engine/physics/collider_placement.h"

namespace bassline {

WorldShape SphereCollider::worldShape() const {
    const Transform* t = transform();
    // A radius of 0.5 under scale (1, 3, 2) becomes 1.5.
    return MakeSphereShape(WorldCentre(*t, center), radius * MaxAbsComponent(t->lossyScale()));
}

void SphereCollider::Validate(const FieldReader& reader) const {
    Collider::Validate(reader);
    // Written as a negated comparison so that NaN fails too; zero passes.
    if (!(radius >= 0)) reader.Fail("radius", "must not be negative, got " + std::to_string(radius));
}

}  // namespace bassline
