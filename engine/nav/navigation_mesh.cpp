#include "engine/nav/navigation_mesh.h"

#include "engine/core/engine_core.h"
#include "engine/nav/nav_system.h"

namespace bassline {

int NavigationMesh::GetAreaFromName(std::string_view name) {
    NavSystem* system = EngineCore::GetSystem<NavSystem>();
    return system ? system->GetAreaFromName(name) : -1;
}

}  // namespace bassline
