#pragma once

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "engine/nav/nav_build_input.h"

namespace bassline::nav::testing {

inline constexpr float kDt = 1.0f / 60.0f;

// A floor slab whose top face is at y = 0.
inline NavBox Floor(float cx, float cz, float hx, float hz, std::string area = "Walkable") {
    return NavBox{{cx, -0.05f, cz}, {hx, 0.05f, hz}, 0.0f, std::move(area)};
}

// A one-metre-high block standing on the floor.
inline NavBox Block(float cx, float cz, float hx, float hz, float yRotationDegrees = 0.0f) {
    return NavBox{{cx, 0.5f, cz}, {hx, 0.5f, hz}, yRotationDegrees, {}};
}

// Whether a point lies inside a box's footprint (seen from above), grown by `margin`.
inline bool InsideFootprint(glm::vec3 p, const NavBox& box, float margin = 0.0f) {
    const float r = glm::radians(box.yRotationDegrees);
    const float dx = p.x - box.center.x;
    const float dz = p.z - box.center.z;
    // Inverse of the bake's turn: local = R^-1 * world.
    const float lx = dx * std::cos(r) - dz * std::sin(r);
    const float lz = dx * std::sin(r) + dz * std::cos(r);
    return std::abs(lx) < box.halfExtents.x + margin && std::abs(lz) < box.halfExtents.z + margin;
}

inline float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec3(a.x, 0, a.z), glm::vec3(b.x, 0, b.z)); }

}  // namespace bassline::nav::testing
