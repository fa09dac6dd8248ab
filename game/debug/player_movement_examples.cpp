/*
 * Three movers that leave reading the input to shared helpers and differ in how they apply it: one
 * sets a position, one a rigid body's velocity, and one lets the helper work on the transform and
 * adds its own run.
 */
#include "game/debug/player_movement_examples.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/zunn_utility.h"
#include "game/player/zunn_utility_input.h"

namespace bassline {

void PlayerMovementHoldExample::Update() {
    transform()->SetPosition(ZunnUtility::HoldToMoveHorizontalInput(transform(), -3, 3, 30));
}

void PlayerMovementJoystickExample::Start() { body = gameObject()->GetComponent<Rigidbody>(); }

void PlayerMovementJoystickExample::Update() {
    const Vector2 d = ZunnUtility::ZunnJoystickInput(transform(), true);
    // The stick's y becomes z, so the body moves on the level plane.
    if (body) body->velocity = Vector3(d.x, 0, d.y);
}

void PlayerMovementSwipeExample::Update() {
    ZunnUtility::SwipeToMoveInput(transform(), 3, 0.2f, 2, 2);
    // Scaled by frame time: a 0.02 s frame advances 0.04 units.
    transform()->SetPosition(transform()->position() + transform()->forward() * (2.0f * Time::deltaTime()));
}

}  // namespace bassline
