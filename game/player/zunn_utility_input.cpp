// The input entry points of ZunnUtility: the joystick as a world direction, and the gesture
// steering of the registered InputManager.
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/player/input_manager.h"
#include "game/player/joystick_movement.h"
#include "game/player/zunn_utility_input.h"

namespace bassline {

Vector2 ZunnUtility::ZunnJoystickInput(Transform* playerTransform, bool canRotate) {
    JoystickMovement* joystick = JoystickMovement::Instance.get();
    if (!joystick) {
        Debug::LogError("Joystick is not assigned: no JoystickMovement is registered");
        return {0, 0};
    }
    const Vector2 j = joystick->joystickVector;
    if (std::abs(j.x) + std::abs(j.y) == 0) return {0, 0};
    const Camera* camera = Camera::main();
    const float cameraYaw = camera ? camera->transform()->eulerAngles().y : 0.0f;
    // The stick's angle is counter-clockwise from screen right; yaw turns clockwise from +z.
    const float a = (Atan2(j.y, j.x) * 57.29578f - cameraYaw) * 0.017453292f;
    const Vector2 direction(std::cos(a), std::sin(a));
    if (canRotate && playerTransform) playerTransform->SetRotation(LookRotation(Vector3(direction.x, 0, direction.y)));
    return direction;
}

Vector3 ZunnUtility::HoldToMoveHorizontalInput(Transform* playerTransform, float minX, float maxX, float xSpeed) {
    InputManager* input = InputManager::Instance.get();
    if (!input) return playerTransform->position();
    return input->HoldToMoveHorizontalInput(playerTransform, minX, maxX, xSpeed);
}

void ZunnUtility::SwipeToMoveInput(Transform* playerTransform, float unitDistance, float duration, int leftSwipeLimit,
                                   int rightSwipeLimit) {
    if (InputManager* input = InputManager::Instance.get())
        input->SwipeToMoveInput(playerTransform, unitDistance, duration, leftSwipeLimit, rightSwipeLimit);
}

}  // namespace bassline
