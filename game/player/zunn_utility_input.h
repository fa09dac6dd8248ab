#pragma once
// The input entry points of ZunnUtility for movers, defined with the player's input.
#include "engine/core/math.h"

namespace bassline {

class Transform;

namespace ZunnUtility {

// The stick as a world direction (x, z) relative to the main camera's heading; turns
// `playerTransform` to face it when `canRotate`.
Vector2 ZunnJoystickInput(Transform* playerTransform, bool canRotate);
Vector3 HoldToMoveHorizontalInput(Transform* playerTransform, float minX, float maxX, float xSpeed);
void SwipeToMoveInput(Transform* playerTransform, float unitDistance, float duration, int leftSwipeLimit,
                      int rightSwipeLimit);

}  // namespace ZunnUtility
}  // namespace bassline
