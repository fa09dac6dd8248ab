#pragma once
#include "engine/core/color.h"
#include "engine/core/math.h"

namespace bassline {

// One live particle of a ParticleSystem, drawn as a camera-facing square of `size`.
struct Particle {
    Vector3 position{0};  // in the system's simulation space
    Vector3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    Color color;
};

}  // namespace bassline
