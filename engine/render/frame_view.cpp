/*
 * Derives the values a frame's passes share from a camera and a view matrix, and answers
 * visibility and depth queries from them. The height must be set before SetCamera, which computes
 * the pixel scale from it; a later change of size needs another call.
 */
#include "engine/render/frame_view.h"

#include <epoxy/gl.h>

#include "engine/render/camera.h"

namespace bassline {

void FrameView::SetCamera(const Camera& camera, const Matrix4& viewMatrix) {
    hasCamera = true;
    view = viewMatrix;
    projection = camera.projectionMatrix();
    viewProjection = projection * view;
    const Matrix4 cameraToWorld = glm::inverse(view);
    cameraPosition = Vector3(cameraToWorld[3]);
    cameraRight = glm::normalize(Vector3(cameraToWorld[0]));
    cameraUp = glm::normalize(Vector3(cameraToWorld[1]));
    mirrored = glm::determinant(glm::mat3(view)) < 0;
    pixelsPerUnitAtDepthOne = projection[1][1] * 0.5f * static_cast<float>(height);
    // The planes of the view volume from the rows of the view-projection matrix.
    const Matrix4& m = viewProjection;
    // glm stores matrices by column, so a row takes one element from each.
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    frustum = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Dividing by the normal's length turns the plane test into a distance in world units, which
    // SphereVisible can compare with a radius.
    for (Vector4& plane : frustum) plane /= glm::length(Vector3(plane));
}

bool FrameView::SphereVisible(const Vector3& centre, float radius) const {
    for (const Vector4& plane : frustum)
        if (glm::dot(Vector3(plane), centre) + plane.w < -radius) return false;
    return true;
}

void FrameView::ApplyFrontFace() const { glFrontFace(mirrored ? GL_CW : GL_CCW); }

float FrameView::Depth(const Vector3& world) const { return -(view * Vector4(world, 1)).z; }

}  // namespace bassline
