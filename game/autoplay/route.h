#pragma once
// A walk planned on the navigation mesh and followed corner by corner: the autoplay steers the
// stick at the next corner of the path, as a player's eye runs along the way round a table.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace bassline {

class Route {
public:
    // Plans the way from `from` to `to` for a walker of `areaMask`'s areas. False when there is
    // no way at all (no mesh near either end); the route is then empty.
    bool Plan(const Vector3& from, const Vector3& to, int32_t areaMask);
    void Clear();

    bool planned() const { return !corners_.empty(); }
    // Where the walk ends: the goal, or the nearest point to it that can be reached.
    Vector3 end() const { return corners_.empty() ? Vector3(0, 0, 0) : corners_.back(); }
    const Vector3& goal() const { return goal_; }
    // Length of the way still ahead of `at`, along the corners.
    float LengthFrom(const Vector3& at) const;
    // The direction (world x, z) to walk from `at`: towards the first corner not yet reached.
    Vector2 Heading(const Vector3& at);

private:
    std::vector<Vector3> corners_;
    std::size_t next_ = 0;
    Vector3 goal_{0, 0, 0};
};

// Flat distance on the floor (x, z).
float FlatDistance(const Vector3& a, const Vector3& b);

}  // namespace bassline
