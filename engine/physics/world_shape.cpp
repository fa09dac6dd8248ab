/*
 * Builds the world-space shapes with their bounds, filling only the fields their kind uses and
 * leaving the rest at their defaults.
 */
#include "engine/physics/world_shape.h"

#include <algorithm>
#include <cmath>

namespace bassline {

WorldShape MakeSphereShape(const Vector3& center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    // A negative radius becomes 0, which leaves a point and keeps boundsMin from passing
    // boundsMax.
    s.radius = std::max(radius, 0.0f);
    s.boundsMin = center - Vector3(s.radius);
    s.boundsMax = center + Vector3(s.radius);
    return s;
}

WorldShape MakeBoxShape(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.halfExtents = glm::max(glm::abs(halfExtents), Vector3(0));
    // The rotation must be a unit quaternion, because the overlap tests use the transpose of these
    // axes as their inverse.
    s.axes = glm::mat3_cast(rotation);
    // The bounds of a rotated box: each world axis gathers |axis component| x half extent.
    Vector3 reach(0);
    // Half extents of 1 turned 45 degrees about z reach 0.707 + 0.707 = 1.414 along x and y, and
    // still 1 along z.
    for (int i = 0; i < 3; ++i) reach += glm::abs(s.axes[i]) * s.halfExtents[i];
    s.boundsMin = center - reach;
    s.boundsMax = center + reach;
    return s;
}

WorldShape MakeCapsuleShape(const Vector3& a, const Vector3& b, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.segmentA = a;
    s.segmentB = b;
    s.center = (a + b) * 0.5f;
    s.radius = std::max(radius, 0.0f);
    s.boundsMin = glm::min(a, b) - Vector3(s.radius);
    s.boundsMax = glm::max(a, b) + Vector3(s.radius);
    return s;
}

}  // namespace bassline
