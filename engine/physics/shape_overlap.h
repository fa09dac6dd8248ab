#pragma once
// Overlap tests between world-space shapes. Touching counts as overlapping.
#include "engine/physics/world_shape.h"

namespace bassline {

bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
bool BoundsOverlap(const WorldShape& a, const WorldShape& b);

// Building blocks, exposed for tests.
float PointSegmentDistanceSquared(const Vector3& p, const Vector3& a, const Vector3& b);
float SegmentSegmentDistanceSquared(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1);
float PointBoxDistanceSquared(const Vector3& p, const WorldShape& box);
// Stops searching once it finds a distance within `enough` (and returns that one).
float SegmentBoxDistanceSquared(const Vector3& a, const Vector3& b, const WorldShape& box, float enough = -1);
bool BoxesOverlap(const WorldShape& a, const WorldShape& b);

}  // namespace bassline
