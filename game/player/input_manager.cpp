/*
 * Turns mouse and touch input into tap and swipe flags once per Update, and offers two ways to
 * steer along x. SwipeToMoveInput acts on those flags and starts a coroutine for the step, with
 * isMoving blocking further steps meanwhile. HoldToMoveHorizontalInput reads the input itself and
 * needs no flags.
 */
#include "game/player/input_manager.h"

#include <cstdlib>

#include "engine/core/screen.h"
#include "engine/core/string_format.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/flow/zunn_utility.h"
#include "game/utility/manager_registration.h"

namespace bassline {
namespace {
constexpr float kSwipeThreshold = 100.0f;  // pixels
}

void InputManager::Awake() { RegisterKeepFirst(Instance, this); }

void InputManager::DetectSwipe() {
    // The flags are static and hold until the next call, so they are cleared before anything is
    // detected.
    Tap = SwipeLeft = SwipeRight = SwipeUp = SwipeDown = false;
    if (Input::GetMouseButtonDown(0)) {
        Tap = true;
        isDragging = true;
        startTouch = Input::mousePosition();
    } else if (Input::GetMouseButtonUp(0)) {
        Reset();
    }
    if (Input::touchCount() > 0) {
        const Touch t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Began) {
            Tap = true;
            isDragging = true;
            startTouch = t.position;
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            Reset();
        }
    }
    // Measured afresh on each call: without a drag and a held button it stays zero, and no swipe
    // can follow.
    swipeDelta = {0, 0};
    if (isDragging && Input::GetMouseButton(0)) swipeDelta = Input::mousePosition() - startTouch;
    // The straight-line length counts, not one axis: (80, 80) is about 113 pixels and passes. The
    // larger axis then picks the direction, and a tie goes to the vertical, here SwipeUp.
    if (glm::length(swipeDelta) > kSwipeThreshold) {
        const float x = swipeDelta.x, y = swipeDelta.y;
        if (std::abs(x) > std::abs(y)) {
            (x < 0 ? SwipeLeft : SwipeRight) = true;
        } else {
            (y < 0 ? SwipeDown : SwipeUp) = true;
        }
        // Ending the drag here limits a press to one swipe; the next needs a new press.
        Reset();
    }
}

void InputManager::Reset() {
    swipeDelta = {0, 0};
    startTouch = {0, 0};
    isDragging = false;
}

void InputManager::SwipeToMoveInput(Transform* playerPosition, float unitDistance, float duration, int leftSwipeLimit,
                                    int rightSwipeLimit) {
    if (isMoving) return;
    if (SwipeRight) {
        // swipeCount is the net number of steps to the right. With a limit of 2, steps start at
        // counts 0 and 1 and are refused at 2.
        if (swipeCount >= std::abs(rightSwipeLimit)) return;
        swipeCount += 1;
        StartCoroutine(MoveHorizontalRoutine(playerPosition, duration, Vector3(1, 0, 0) * unitDistance));
    }
    if (SwipeLeft && swipeCount > -std::abs(leftSwipeLimit)) {
        swipeCount -= 1;
        StartCoroutine(MoveHorizontalRoutine(playerPosition, duration, Vector3(-1, 0, 0) * unitDistance));
    }
}

// `direction` is the whole offset of the step, not a unit vector, and only its x is used.
Routine InputManager::MoveHorizontalRoutine(Ref<Transform> playerTransform, float totalDuration, Vector3 direction) {
    if (!playerTransform) {
        isMoving = false;
        co_return;
    }
    const Vector3 start = playerTransform->position();
    const Vector3 target = start + direction;
    float elapsed = 0;
    // A duration of zero or less skips the loop, so the division below never has a zero divisor.
    while (elapsed < totalDuration) {
        if (!playerTransform) {  // the mover went away mid-step: the step is over
            isMoving = false;
            co_return;
        }
        isMoving = true;
        const float x = start.x + (target.x - start.x) * std::clamp(elapsed / totalDuration, 0.0f, 1.0f);
        ZunnUtility::Log(this, Format("target X : {0}", x));
        // y and z are read again each frame, so other movement on those axes during the step is
        // kept.
        const Vector3 p = playerTransform->position();
        playerTransform->SetPosition({x, p.y, p.z});
        elapsed += Time::deltaTime();
        co_await NextFrame();
    }
    isMoving = false;
}

// Only computes the new position; the caller has to apply it. The transform must not be null, and
// minX must not exceed maxX, as std::clamp requires.
Vector3 InputManager::HoldToMoveHorizontalInput(Transform* playerTransform, float minX, float maxX, float xSpeed) {
    float axis = 0;
    if (Input::touchCount() > 0) {
        const Touch t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Began) {
            // Restarts the measurement, so the first move is not taken from where an earlier touch
            // ended.
            _lastTouchedX = t.position.x;
            axis = 0;
        } else if (t.phase == TouchPhase::Moved) {
            // Dividing by the width makes the drag relative to the screen: 108 pixels on a
            // 1080-pixel width give 0.5.
            axis = (t.position.x - _lastTouchedX) * 5.0f / static_cast<float>(Screen::width());
            _lastTouchedX = t.position.x;
        }
    } else if (Input::GetMouseButton(0)) {
        axis = Input::GetAxis("Mouse X");
    }
    const Vector3 p = playerTransform->position();
    return {std::clamp(p.x + axis * xSpeed * Time::deltaTime(), minX, maxX), p.y, p.z};
}

}  // namespace bassline
