/*
 * Turns a path on the navigation mesh into a heading from wherever the walker stands. Plan stores
 * the goal and the corners, Heading moves `next_` on as corners are reached, and LengthFrom
 * measures from the same `next_` without moving it. With no corners, both fall back to the
 * straight line to the goal.
 */
#include "game/autoplay/route.h"

#include <cmath>

#include "engine/nav/navigation_mesh.h"

namespace bassline {
namespace {
// A corner counts as reached this close: the walker turns for the next one.
constexpr float kCornerReached = 0.3f;
}  // namespace

float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The goal is stored before the path is looked for, so after a failure Heading still points
// straight at it. `next_` starts at 1 because corner 0 is where the walk begins.
bool Route::Plan(const Vector3& from, const Vector3& to, int32_t areaMask) {
    NavMeshPath path;
    goal_ = to;
    next_ = 1;
    if (!NavigationMesh::CalculatePath(from, to, areaMask, path)) {
        corners_.clear();
        return false;
    }
    corners_ = std::move(path.corners);
    return true;
}

void Route::Clear() {
    corners_.clear();
    next_ = 0;
}

float Route::LengthFrom(const Vector3& at) const {
    if (corners_.empty()) return FlatDistance(at, goal_);
    float total = 0;
    Vector3 from = at;
    // With corners (0,0), (3,0), (3,4), `next_` at 1 and the walker at (1,0), the sum is 2 + 4 =
    // 6. The clamp keeps a path of one corner in range.
    for (std::size_t i = std::min(next_, corners_.size() - 1); i < corners_.size(); ++i) {
        total += FlatDistance(from, corners_[i]);
        from = corners_[i];
    }
    return total;
}

// The last corner is never passed, so the heading keeps pointing at the end of the walk. Its
// length is the distance left to the corner, not 1.
Vector2 Route::Heading(const Vector3& at) {
    if (corners_.empty()) return {goal_.x - at.x, goal_.z - at.z};
    while (next_ + 1 < corners_.size() && FlatDistance(at, corners_[next_]) < kCornerReached) ++next_;
    const Vector3& corner = corners_[std::min(next_, corners_.size() - 1)];
    return {corner.x - at.x, corner.z - at.z};
}

}  // namespace bassline
