#pragma once
// How colliders read their object's scale: sizes follow the scale's magnitude, not its sign.
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace bassline {

inline float MaxAbsComponent(const Vector3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace bassline
