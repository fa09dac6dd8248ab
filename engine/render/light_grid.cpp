/*
 * Adds up the light of a frame's point lights on a grid over the floor, and reads it back at a
 * point. Build sizes the grid to the lights' reach, sums linear light into texels_, then packs it
 * into stored_ for the GPU. The scale and offset it sets tie world positions to texels, and Sample
 * and the mesh shader both rely on them, so they must change together with the grid's size.
 */
#include "engine/render/light_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/render/scene_gather.h"

namespace bassline {

// An inverse-square falloff times a window that reaches zero smoothly at `range`, which must not
// be 0. At 2 m with range 4: x = 0.25, window = 0.9375, result 0.879 / 5 = 0.176.
float PointLightFalloff(float distanceSquared, float range) {
    const float x = distanceSquared / (range * range);
    const float window = std::clamp(1.0f - x * x, 0.0f, 1.0f);
    return window * window / (1.0f + distanceSquared);
}

void LightGrid::Build(const std::vector<GatheredLight>& lights) {
    if (lights.empty()) {
        width_ = height_ = 1;
        texels_.assign(4, 0.0f);
        stored_.assign(4, 0);
        // With no scale, any world point lands on the centre of the one dark texel.
        scale_ = {0, 0};
        offset_ = {0.5f, 0.5f};
        return;
    }
    // Everything any light reaches; its border lies out of reach of all of them, so the
    // texture's clamped edge reads as dark.
    float x0 = lights[0].position.x, x1 = x0, z0 = lights[0].position.z, z1 = z0;
    for (const GatheredLight& light : lights) {
        x0 = std::min(x0, light.position.x - light.range);
        x1 = std::max(x1, light.position.x + light.range);
        z0 = std::min(z0, light.position.z - light.range);
        z1 = std::max(z1, light.position.z + light.range);
    }
    // The spacing grows once the area outgrows the texel limit: 10 m across keeps 0.25 m and takes
    // 41 texels, while 79.5 m needs 0.5 m and takes all 160.
    const float texel = std::max({kTexelSize, (x1 - x0) / (kMaxTexels - 1), (z1 - z0) / (kMaxTexels - 1)});
    width_ = std::clamp(static_cast<int>(std::ceil((x1 - x0) / texel)) + 1, 2, kMaxTexels);
    height_ = std::clamp(static_cast<int>(std::ceil((z1 - z0) / texel)) + 1, 2, kMaxTexels);
    texels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0.0f);
    // Texel i's centre lies at x0 + i * texel.
    scale_ = {1.0f / (texel * static_cast<float>(width_)), 1.0f / (texel * static_cast<float>(height_))};
    offset_ = {(0.5f - x0 / texel) / static_cast<float>(width_), (0.5f - z0 / texel) / static_cast<float>(height_)};

    for (const GatheredLight& light : lights) {
        // Only the square of texels around the light is visited, clamped to the grid so rounding
        // cannot index outside it.
        const int i0 = std::max(0, static_cast<int>(std::floor((light.position.x - light.range - x0) / texel)));
        const int i1 = std::min(width_ - 1, static_cast<int>(std::ceil((light.position.x + light.range - x0) / texel)));
        const int j0 = std::max(0, static_cast<int>(std::floor((light.position.z - light.range - z0) / texel)));
        const int j1 = std::min(height_ - 1, static_cast<int>(std::ceil((light.position.z + light.range - z0) / texel)));
        const float h = light.position.y;  // above the floor
        for (int j = j0; j <= j1; ++j) {
            const float dz = z0 + static_cast<float>(j) * texel - light.position.z;
            float* row = texels_.data() + static_cast<size_t>(j) * static_cast<size_t>(width_) * 4;
            for (int i = i0; i <= i1; ++i) {
                const float dx = x0 + static_cast<float>(i) * texel - light.position.x;
                const float d2 = dx * dx + dz * dz + h * h;
                const float falloff = PointLightFalloff(d2, light.range);
                if (falloff <= 0) continue;
                // Facing up: the floor turns towards a light above it (half-Lambert, so the edge
                // of a pool of light stays soft).
                const float facing = 0.5f + 0.5f * std::max(h, 0.0f) / std::sqrt(d2 + 1e-4f);
                // Lights add up; the fourth channel stays 0.
                float* t = row + static_cast<size_t>(i) * 4;
                t[0] += light.color.r * falloff * facing;
                t[1] += light.color.g * falloff * facing;
                t[2] += light.color.b * falloff * facing;
            }
        }
    }
    stored_.resize(texels_.size());
    // Light of 1 is a quarter of the top, its root 0.5, stored as 128; the shader squares it back
    // to about 1.
    for (size_t i = 0; i < texels_.size(); ++i)
        stored_[i] = static_cast<uint8_t>(std::lround(255.0f * std::sqrt(std::clamp(texels_[i] / kStoredMax, 0.0f, 1.0f))));
}

Vector3 LightGrid::Sample(float x, float z) const {
    // Undoes the texture mapping, giving a position in texels: 1.25 blends three quarters of texel
    // 1 with a quarter of texel 2.
    const float u = (x * scale_.x + offset_.x) * static_cast<float>(width_) - 0.5f;
    const float v = (z * scale_.y + offset_.y) * static_cast<float>(height_) - 0.5f;
    const float fu = std::floor(u), fv = std::floor(v);
    const float a = u - fu, b = v - fv;
    auto at = [&](int i, int j) {
        // Repeats the edge texels outside the grid, as the texture's clamping does.
        i = std::clamp(i, 0, width_ - 1);
        j = std::clamp(j, 0, height_ - 1);
        const float* t = texels_.data() + (static_cast<size_t>(j) * static_cast<size_t>(width_) + static_cast<size_t>(i)) * 4;
        return Vector3(t[0], t[1], t[2]);
    };
    const int i = static_cast<int>(fu), j = static_cast<int>(fv);
    return glm::mix(glm::mix(at(i, j), at(i + 1, j), a), glm::mix(at(i, j + 1), at(i + 1, j + 1), a), b);
}

}  // namespace bassline
