#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace bassline::nav {

// A box in the world: y-up, metres, turned about its own vertical axis.
struct NavBox {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    float yRotationDegrees = 0.0f;
    // Walkable boxes only: the area their top face belongs to. Obstacles ignore it.
    std::string area = "Walkable";
};

// Voxel and agent settings of a bake. The agent values shape the mesh (clearance from walls,
// head room, steps); agents added later may differ a little in radius.
struct NavBakeSettings {
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
    float agentRadius = 0.3f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.3f;
    float agentMaxSlopeDegrees = 45.0f;
};

// Everything one bake needs. The top face of each walkable box is floor; obstacles carve holes
// into it (plus the agent radius). Boxes later in `walkable` paint their area over earlier ones.
struct NavBuildInput {
    // Area names beyond "Walkable" (always index 0), registered in this order from index 1.
    std::vector<std::string> areas;
    std::vector<NavBox> walkable;
    std::vector<NavBox> obstacles;
    NavBakeSettings settings;
};

}  // namespace bassline::nav
