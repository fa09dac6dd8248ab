/*
 * Compares the object's position from frame to frame to decide whether it is flying, and turns
 * only its VisualTransform. OnEnable resets the remembered position and angle; Update advances the
 * angle and derives both rotations from it.
 */
#include "game/ui/flight_spin.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace bassline {

void FlightSpin::OnEnable() {
    // A pooled stack comes back somewhere else: that is no flight.
    last_ = transform()->position();
    angle_ = 0;
    spinning_ = false;
    if (VisualTransform* visual = gameObject()->GetComponent<VisualTransform>()) visual->rotation = Vector3(0);
}

void FlightSpin::Update() {
    const float dt = Time::deltaTime();
    const Vector3 now = transform()->position();
    const bool moving = dt > 0 && glm::distance(now, last_) > movingSpeed * dt;
    last_ = now;
    VisualTransform* visual = gameObject()->GetComponent<VisualTransform>();
    if (!visual) return;
    const float step = 360.0f * turnsPerSecond * dt;
    if (moving) {
        angle_ += step;
    } else if (angle_ > 0) {
        // Finish the turn in hand, then lie still.
        const float end = std::ceil(angle_ / 360.0f) * 360.0f;
        // At 450 degrees end is 720; min stops the step from overshooting it, and the angle then
        // returns to 0.
        angle_ = std::min(angle_ + step, end);
        if (angle_ >= end) angle_ = 0;
    }
    spinning_ = angle_ > 0;
    const float turn = std::fmod(angle_, 360.0f);
    // At a whole turn 1.5 times 360 is 540 degrees, whose sine is 0, so the note ends level.
    const float rock = spinning_ ? tumble * std::sin(angle_ * 3.14159265f / 180.0f * 1.5f) : 0.0f;
    visual->rotation = Vector3(rock, turn, 0);
}

}  // namespace bassline
