#pragma once
// How colliders place themselves: sizes follow the scale's magnitude, not its sign.
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace bassline {

// The common case, a collider centred on its object, needs no matrix.
inline Vector3 WorldCentre(const Transform& t, const Vector3& center) {
    return center == Vector3(0) ? t.position() : t.TransformPoint(center);
}

inline float MaxAbsComponent(const Vector3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace bassline
