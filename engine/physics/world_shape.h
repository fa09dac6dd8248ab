#pragma once
// A collider's volume in world space, plus its axis-aligned bounds for the broad phase.
#include <glm/mat3x3.hpp>

#include "engine/core/math.h"

namespace bassline {

enum class ShapeKind { Sphere, Box, Capsule };

struct WorldShape {
    Vector3 boundsMin{0, 0, 0};  // first: the broad phase reads only these
    Vector3 boundsMax{0, 0, 0};
    ShapeKind kind = ShapeKind::Sphere;
    Vector3 center{0, 0, 0};       // sphere and box
    float radius = 0;              // sphere and capsule
    Vector3 halfExtents{0, 0, 0};  // box, along its own axes
    glm::mat3 axes{1.0f};          // box: columns are its x, y and z axes in world space
    Vector3 segmentA{0, 0, 0};     // capsule: the end points of its core segment
    Vector3 segmentB{0, 0, 0};
};

WorldShape MakeSphereShape(const Vector3& center, float radius);
WorldShape MakeBoxShape(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents);
WorldShape MakeCapsuleShape(const Vector3& a, const Vector3& b, float radius);

}  // namespace bassline
