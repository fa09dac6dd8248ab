#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"

namespace bassline {
namespace {

// Enabled cameras in the order they were enabled.
std::vector<Ref<Camera>>& EnabledCameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

// Keeps the sign of the depth so a point behind the camera mirrors instead of dividing by zero.
float SafeDepth(float w) {
    constexpr float kMin = 1e-6f;
    if (std::abs(w) >= kMin) return w;
    return w < 0 ? -kMin : kMin;
}

}  // namespace

Camera* Camera::main() {
    auto& cameras = EnabledCameras();
    cameras.erase(std::remove_if(cameras.begin(), cameras.end(), [](const Ref<Camera>& c) { return !c; }),
                  cameras.end());
    Camera* best = nullptr;
    for (const Ref<Camera>& c : cameras)
        if (c->isActiveAndEnabled() && (!best || c->priority > best->priority)) best = c.get();
    return best;
}

void Camera::OnEnable() { EnabledCameras().emplace_back(this); }

void Camera::OnDisable() {
    auto& cameras = EnabledCameras();
    cameras.erase(std::remove_if(cameras.begin(), cameras.end(),
                                 [this](const Ref<Camera>& c) { return !c || c.get() == this; }),
                  cameras.end());
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

float Camera::verticalFieldOfView() const {
    const float shape = aspect();
    if (!(designAspect > 0) || shape >= designAspect) return fieldOfView;
    return glm::degrees(2 * Atan(Tan(glm::radians(fieldOfView) / 2) * designAspect / shape));
}

Matrix4 Camera::worldToCameraMatrix() const {
    // The world is y-up with +z forward and +x right; GL cameras look down -z. Mirroring z keeps
    // +x on the right.
    const Matrix4 cameraToWorld = glm::translate(Matrix4(1), transform()->position()) * glm::mat4_cast(transform()->rotation());
    return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Matrix4 Camera::projectionMatrix() const {
    return Perspective(glm::radians(verticalFieldOfView()), aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector4 clip = projectionMatrix() * worldToCameraMatrix() * Vector4(world, 1);
    const float w = SafeDepth(clip.w);
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    const float depth = glm::dot(world - transform()->position(), transform()->forward());
    return {(clip.x / w + 1) * 0.5f * width, (clip.y / w + 1) * 0.5f * height, depth};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Ray ray = ScreenPointToRay(Vector2(screen));
    // The ray leaves the near plane; scale it so the point lies `screen.z` along the forward axis.
    const float along = glm::dot(ray.direction, transform()->forward());
    const Vector3 eye = transform()->position();
    return eye + ray.direction * (screen.z / SafeDepth(along));
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    const float ndcX = screen.x / static_cast<float>(Screen::width()) * 2 - 1;
    const float ndcY = screen.y / static_cast<float>(Screen::height()) * 2 - 1;
    const Matrix4 inverse = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    Vector4 nearPoint = inverse * Vector4(ndcX, ndcY, -1, 1);
    Vector4 farPoint = inverse * Vector4(ndcX, ndcY, 1, 1);
    const Vector3 n = Vector3(nearPoint) / nearPoint.w;
    const Vector3 f = Vector3(farPoint) / farPoint.w;
    return Ray{n, glm::normalize(f - n)};
}

}  // namespace bassline
