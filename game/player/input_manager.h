#pragma once
// Recognises taps and four-way swipes, and offers the lane-step and hold-to-drag steering of
// the example movers.
#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace bassline {

class InputManager : public Behaviour {
public:
    static inline Ref<InputManager> Instance;

    // True for at most the one frame in which the event was seen.
    static inline bool Tap = false;
    static inline bool SwipeLeft = false;
    static inline bool SwipeRight = false;
    static inline bool SwipeUp = false;
    static inline bool SwipeDown = false;

    bool isDragging = false;
    Vector2 startTouch{0, 0};
    Vector2 swipeDelta{0, 0};
    int32_t swipeCount = 0;
    bool isMoving = false;
    float _lastTouchedX = 0;

    void Awake() override;
    void Update() override { DetectSwipe(); }

    void DetectSwipe();
    void Reset();
    void SwipeToMoveInput(Transform* playerPosition, float unitDistance, float duration, int leftSwipeLimit,
                          int rightSwipeLimit);
    Vector3 HoldToMoveHorizontalInput(Transform* playerTransform, float minX, float maxX, float xSpeed);
    Routine MoveHorizontalRoutine(Ref<Transform> playerTransform, float totalDuration, Vector3 direction);

    template <class V>
    void Visit(V& v) {
        v("isDragging", isDragging);
        v("startTouch", startTouch);
        v("swipeDelta", swipeDelta);
        v("swipeCount", swipeCount);
        v("isMoving", isMoving);
    }
};

}  // namespace bassline
