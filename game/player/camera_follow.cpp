#include "game/player/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/events/gameplay_events.h"
#include "game/player/camera_view.h"

namespace bassline {

void CameraFollow::Start() {
    transform()->SetRotation(EulerDegrees(pitch, yaw, 0));
    rest_ = target ? GoalFor(target->position()) : transform()->position();
    placed_ = true;
    transform()->SetPosition(rest_);
}

void CameraFollow::OnEnable() { GameplayEvents::OnNoMusicChanged.Add(this, &CameraFollow::OnNoMusicChanged); }

void CameraFollow::OnDisable() { GameplayEvents::OnNoMusicChanged.Remove(this, &CameraFollow::OnNoMusicChanged); }

// The "no music" sign comes on with the booth's warning pulse.
void CameraFollow::OnNoMusicChanged(bool noMusic) {
    if (noMusic) Shake();
}

void CameraFollow::Shake() { shakeTimeLeft = shakeDuration; }

Vector3 CameraFollow::GoalFor(const Vector3& followed) const {
    const Vector3 held(std::clamp(followed.x, boundsMin.x, boundsMax.x), followed.y,
                       std::clamp(followed.z, boundsMin.y, boundsMax.y));
    return held + offset;
}

void CameraFollow::LateUpdate() {
    if (!placed_) rest_ = transform()->position();
    placed_ = true;
    // Frame-rate independent easing: the same path at 30 and at 120 frames per second.
    // A tutorial camera view takes the camera over while it shows; easing both ways keeps the
    // hand-over smooth.
    if (const CameraView* view = CameraView::Current()) {
        const float t = 1.0f - std::exp(-view->sharpness * Time::deltaTime());
        rest_ = glm::mix(rest_, view->transform()->position(), t);
        transform()->SetRotation(Slerp(transform()->rotation(), view->transform()->rotation(), t));
    } else if (target) {
        const float t = 1.0f - std::exp(-sharpness * Time::deltaTime());
        rest_ = glm::mix(rest_, GoalFor(target->position()), t);
        transform()->SetRotation(Slerp(transform()->rotation(), EulerDegrees(pitch, yaw, 0), t));
    }
    Vector3 shaken = rest_;
    if (shakeTimeLeft > 0) {
        // A fading wobble in the camera's own plane; driven by the clock, so runs repeat.
        const float fade = shakeDuration > 0 ? shakeTimeLeft / shakeDuration : 0.0f;
        const float phase = Time::time() * 55.0f;
        const Vector3 right = transform()->rotation() * Vector3(1, 0, 0);
        const Vector3 up = transform()->rotation() * Vector3(0, 1, 0);
        shaken += (right * std::sin(phase) + up * std::cos(phase * 1.3f)) * (shakeStrength * fade);
        shakeTimeLeft = std::max(0.0f, shakeTimeLeft - Time::deltaTime());
    }
    transform()->SetPosition(shaken);
}

}  // namespace bassline
