/*
 * Turns steering and tapping into Down, Move and Up events queued to the engine's input. Steer and
 * Tap are meant to be called again and again: a call queues one event or none, and `down_` and
 * `tapping_` tell the next call where the gesture stands. A finger busy with one gesture is lifted
 * before the other begins.
 */
#include "game/autoplay/touch_finger.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace bassline {
namespace {
// A drag turns the stick when its direction differs by more than this (cosine of 2 degrees).
constexpr float kTurnCosine = 0.99939f;
}  // namespace

// Remembers the place of the last event, so that Lift can raise the finger where it is.
void TouchFinger::Queue(int kind, const Vector2& at) {
    InputEvent e{static_cast<InputEvent::Kind>(kind), at, {}, kFingerId};
    Input::Queue(e);
    at_ = at;
}

void TouchFinger::Steer(const Vector2& pressAt, const Vector2& direction, float reach) {
    if (tapping_) return Lift();
    const float length = glm::length(direction);
    // A direction of no length cannot be normalised; the stick stays as it was.
    if (length < 1e-6f) return;
    const Vector2 heading = direction / length;
    if (!down_) {
        Queue(static_cast<int>(InputEvent::Kind::Down), pressAt);
        down_ = true;
        pressedAt_ = pressAt;
        // A zero heading gives a dot product of 0 with any direction, so the next call is sure to
        // send the first drag.
        heading_ = {0, 0};
        return;
    }
    // A turn of 1 degree (cosine 0.99985) sends nothing. A change of `reach` alone sends nothing
    // either.
    if (glm::dot(heading, heading_) > kTurnCosine) return;
    heading_ = heading;
    // Measured from the press point, not from the finger's present place, so drags do not add up.
    Queue(static_cast<int>(InputEvent::Kind::Move), pressedAt_ + heading * reach);
}

void TouchFinger::Lift() {
    if (!down_) return;
    Queue(static_cast<int>(InputEvent::Kind::Up), at_);
    down_ = false;
    tapping_ = false;
}

void TouchFinger::Tap(const Vector2& at) {
    // Ends a tap already begun, which makes the click, or a drag; after a drag it takes another
    // call to press.
    if (down_) return Lift();
    Queue(static_cast<int>(InputEvent::Kind::Down), at);
    down_ = true;
    tapping_ = true;
    pressedAt_ = at;
}

bool TouchFinger::PressReaches(const Vector2& at, const GameObject* target) {
    if (!target) return false;
    const Graphic* hit = UISystem::Raycast(at);
    // Climbs from the element hit to its ancestors, so a label on a button counts as the button.
    for (const Transform* t = hit ? hit->gameObject()->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == target) return true;
    return false;
}

}  // namespace bassline
