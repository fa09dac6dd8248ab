/*
 * Answers static mesh queries through the engine's NavSystem, looked up afresh on each call, so
 * each has a failure value for when that system is absent.
 */
#include "engine/nav/navigation_mesh.h"

#include "engine/core/engine_core.h"
#include "engine/nav/nav_system.h"
#include "engine/nav/nav_world.h"

namespace bassline {

int NavigationMesh::GetAreaFromName(std::string_view name) {
    NavSystem* system = EngineCore::GetSystem<NavSystem>();
    return system ? system->GetAreaFromName(name) : -1;
}

bool NavigationMesh::CalculatePath(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshPath& path) {
    // Emptied before the early return, so a reused path never keeps corners of an earlier search.
    path.corners.clear();
    path.complete = false;
    const NavSystem* system = EngineCore::GetSystem<NavSystem>();
    const nav::NavWorld* world = system ? system->world() : nullptr;
    if (!world) return false;
    // AllAreas, -1, becomes a mask with all 32 bits set.
    const nav::NavPath found = world->FindPath(from, to, static_cast<std::uint32_t>(areaMask));
    path.corners.assign(found.corners.begin(), found.corners.end());
    path.complete = found.complete;
    return found.found();
}

}  // namespace bassline
