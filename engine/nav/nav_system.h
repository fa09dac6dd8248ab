#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_core.h"

namespace bassline {

class NavMeshAgent;
namespace nav {
class NavWorld;
}

// The scene's navigation: bakes one mesh from the scene's NavSurface and NavObstacle boxes
// when it is built, moves the agents in the navigation phase of each frame and lets their
// transforms follow. A scene without surfaces has no mesh; its agents stay off the mesh.
class NavSystem : public EngineSystem {
public:
    NavSystem();
    ~NavSystem() override;

    // The area names from settings.json "navAreas" ("Walkable" first, index = position); just
    // "Walkable" when the list is absent. Read on first use; a bad list throws ContentError.
    const std::vector<std::string>& areaNames();
    int GetAreaFromName(std::string_view name);

    nav::NavWorld* world() const { return world_.get(); }

    void OnSceneBuilt(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;
    void OnPhase(FramePhase phase) override;

    // Called by NavMeshAgent as it is enabled and disabled.
    void Join(NavMeshAgent& agent);
    void Leave(NavMeshAgent& agent);
    // Puts an enabled agent that is off the mesh onto it at its transform's position.
    void Place(NavMeshAgent& agent);

private:
    void Follow(NavMeshAgent& agent, float dt);
    void DropWorld();

    bool areasLoaded_ = false;
    std::vector<std::string> areas_;
    std::unique_ptr<nav::NavWorld> world_;
    std::vector<NavMeshAgent*> agents_;  // every enabled agent, on the mesh or not
};

// Adds the navigation layer: NavSystem and the NavSurface, NavObstacle and NavMeshAgent types.
void AddNavigation(EngineCore& engine);

}  // namespace bassline
