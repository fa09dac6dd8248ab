#pragma once
// The point lights of a frame, laid out over the floor: a small grid of texels a quarter of a
// metre apart, each holding the light that reaches that spot of the floor (colour times
// intensity, falling off with distance, and facing up). The mesh pass reads it per pixel with
// one filtered fetch, however many lights there are, instead of working every light out for
// every pixel: a software rasteriser or a weak phone pays for one light where it would pay for
// a dozen. Surfaces that do not face up take a share of it (see mesh_pass.cpp).
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace bassline {

struct GatheredLight;

class LightGrid {
public:
    static constexpr float kTexelSize = 0.25f;  // metres
    static constexpr int kMaxTexels = 160;      // along each side; larger areas get coarser texels
    // The most light a stored texel holds; brighter is stored as this.
    static constexpr float kStoredMax = 4.0f;

    // The grid for these lights (an empty grid of one dark texel when there are none).
    void Build(const std::vector<GatheredLight>& lights);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<float>& texels() const { return texels_; }  // RGBA rows from the least z
    // The texels as the GPU gets them: a byte a channel holding the square root of the light
    // over kStoredMax, so steps are fine in dim light, where the eye tells them apart, and
    // coarse in bright. A software rasteriser filters bytes several times faster than floats.
    const std::vector<uint8_t>& storedTexels() const { return stored_; }
    // World x and z to texture coordinates: u = x * scale.x + offset.x, v = z * scale.y + offset.y.
    Vector2 scale() const { return scale_; }
    Vector2 offset() const { return offset_; }
    // The light the grid holds at a world point of the floor (what the GPU's filtered fetch gives).
    Vector3 Sample(float x, float z) const;

private:
    int width_ = 1, height_ = 1;
    std::vector<float> texels_{0, 0, 0, 0};
    std::vector<uint8_t> stored_{0, 0, 0, 0};
    Vector2 scale_{0, 0}, offset_{0.5f, 0.5f};
};

// How much of a point light reaches a point `d` away: 1 at the light, half at one metre, a fifth
// at two, and nothing from `range` on.
float PointLightFalloff(float distanceSquared, float range);

}  // namespace bassline
