#pragma once
#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace bassline {

// The one engine-wide generator; seeded from --seed so that runs repeat exactly.
class Random {
public:
    static void InitState(uint32_t seed);
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform float in [min, maxInclusive].
    static float Range(float min, float maxInclusive);
    static float value();  // [0, 1]
    static Vector2 insideUnitCircle();

private:
    static std::mt19937& Generator();
};

}  // namespace bassline
