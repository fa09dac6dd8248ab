/*
 * Draws all values from one shared Mersenne Twister, so every call advances the same sequence and
 * results depend on call order as well as the seed.
 */
#include "engine/core/random.h"

#include <cmath>

namespace bassline {

std::mt19937& Random::Generator() {
    static std::mt19937 generator(0x5eed);
    return generator;
}

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened because the full int range spans 2^32 - 1; a draw of 2^31 in Range(0, 10) gives 5.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Multiply-shift keeps the draw unbiased enough and identical on every platform.
    const uint64_t draw = (static_cast<uint64_t>(Generator()()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw));
}

float Random::value() {
    return static_cast<float>(Generator()() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float maxInclusive) { return min + (maxInclusive - min) * value(); }

Vector2 Random::insideUnitCircle() {
    const float angle = value() * 6.28318530718f;
    // The square root spreads points evenly over the area; a plain value would crowd the centre.
    const float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace bassline
