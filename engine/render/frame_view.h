#pragma once
// What every pass of one frame shares: the camera's matrices and view volume, the target's
// size, the quality, and whether the frame is only being counted (see Renderer::CountFragments).
#include <array>

#include "engine/core/math.h"
#include "engine/render/render_quality.h"

namespace bassline {

class Camera;

struct FrameView {
    Matrix4 view{1}, projection{1}, viewProjection{1};
    Vector3 cameraPosition{0, 0, 0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
    std::array<Vector4, 6> frustum{};  // planes with inward normals: a point p is inside when dot(xyz, p) + w >= 0
    int width = 1, height = 1;
    float pixelsPerUnitAtDepthOne = 1;  // a world unit seen one unit in front of the camera, in pixels
    RenderQuality quality = RenderQuality::High;
    bool counting = false;
    bool hasCamera = false;
    // The camera's view mirrors the world (it keeps +x on the right while looking down its
    // -z), which turns the winding of every triangle on the screen around.
    bool mirrored = false;

    // From the camera, with `view` already holding any shake.
    void SetCamera(const Camera& camera, const Matrix4& viewMatrix);
    bool SphereVisible(const Vector3& centre, float radius) const;
    float Depth(const Vector3& world) const;  // in front of the camera, world units
    // Sets which winding faces the camera, for passes that cull the sides turned away.
    void ApplyFrontFace() const;
};

}  // namespace bassline
