#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace bassline {

// A walk planned on the scene's mesh: the corners from the start to the end, where the straight
// walk turns. `complete` is false when the goal cannot be reached and the path ends as near it
// as the allowed areas lead; no corners at all when there is no mesh near the start or the goal.
struct NavMeshPath {
    std::vector<Vector3> corners;
    bool complete = false;
};

// What game code asks of the scene's navigation mesh as a whole.
class NavigationMesh {
public:
    static constexpr int AllAreas = -1;

    // Index of the named area in settings.json "navAreas" ("Walkable" is 0); -1 when the name
    // is unknown or the engine runs without navigation. The bit (1 << index) of an agent's area
    // mask lets it walk that area.
    static int GetAreaFromName(std::string_view name);

    // The path an agent allowed the areas of `areaMask` would take from `from` to `to`, both
    // put on the nearest allowed mesh first. False, with `path` emptied, when the scene has no
    // mesh or none is near either end. It only looks: no agent moves or replans.
    static bool CalculatePath(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshPath& path);
};

}  // namespace bassline
