#pragma once

#include <cstdint>

namespace bassline::nav {

inline constexpr std::uint32_t kAllAreas = 0xFFFFFFFFu;

// What an agent is made of when it joins a world. Angular speed is kept for whoever turns the
// character; the crowd itself only moves positions.
struct NavAgentParams {
    float radius = 0.3f;
    float height = 2.0f;
    float speed = 3.5f;         // metres per second
    float acceleration = 8.0f;  // metres per second squared
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;  // the agent halts this close to its destination
    std::uint32_t areaMask = kAllAreas;  // bit i allows area i
    // Without braking, a destination in plain sight and close by is walked straight at full
    // speed: a character steered a short step ahead every frame keeps its own speed.
    bool autoBraking = true;
    // Cheaper steering round others, for the many characters of a busy floor: fewer candidate
    // velocities tried each frame and a nearer look around (6 radii instead of 12).
    bool lowQualityAvoidance = false;
};

}  // namespace bassline::nav
