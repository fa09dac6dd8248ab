#include "game/player/camera_follow.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/player/camera_view.h"

namespace bassline {

void CameraFollow::Start() {
    transform()->SetRotation(EulerDegrees(pitch, 0, 0));
    if (target) transform()->SetPosition(target->position() + offset);
}

void CameraFollow::LateUpdate() {
    // A tutorial camera view takes the camera over while it shows; easing both ways keeps the
    // hand-over smooth.
    if (const CameraView* view = CameraView::Current()) {
        const float t = 1.0f - std::exp(-view->sharpness * Time::deltaTime());
        transform()->SetPosition(glm::mix(transform()->position(), view->transform()->position(), t));
        transform()->SetRotation(glm::slerp(transform()->rotation(), view->transform()->rotation(), t));
        return;
    }
    if (!target) return;
    const Vector3 goal = target->position() + offset;
    // Frame-rate independent easing: the same path at 30 and at 120 frames per second.
    const float t = 1.0f - std::exp(-sharpness * Time::deltaTime());
    transform()->SetPosition(glm::mix(transform()->position(), goal, t));
    transform()->SetRotation(glm::slerp(transform()->rotation(), EulerDegrees(pitch, 0, 0), t));
}

}  // namespace bassline
