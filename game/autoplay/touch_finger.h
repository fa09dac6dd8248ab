#pragma once
// The autoplay's finger: it reaches the game only as touches queued into the engine's input, as
// the window queues a real finger's. One event at most per frame, so every press, drag and lift
// is a frame of input of its own, as a person's would be.
#include <optional>

#include "engine/core/math.h"

namespace bassline {

class GameObject;

class TouchFinger {
public:
    // A finger number no platform hands out (the mouse is 0, real fingers count up from 1).
    static constexpr int kFingerId = 64;

    bool isDown() const { return down_; }

    // Holds the joystick at `pressAt` (screen pixels) and drags it `reach` pixels towards
    // `direction` (screen axes, y up): a press on the first frame, the drag on the next, then a
    // drag again only when the direction turns.
    void Steer(const Vector2& pressAt, const Vector2& direction, float reach);
    // Lifts the finger if it is down.
    void Lift();
    // Presses `at` and lifts on a later frame; a click once the finger is up again.
    void Tap(const Vector2& at);
    // The finger is taken to be up (the platform's input was reset, or another finger won).
    void Forget() { down_ = false; tapping_ = false; }

    // Whether a press at the screen point lands on `target` or one of its children: the topmost
    // element there (what a finger would hit) belongs to it.
    static bool PressReaches(const Vector2& at, const GameObject* target);

private:
    void Queue(int kind, const Vector2& at);

    bool down_ = false;
    bool tapping_ = false;  // down for a tap: lifted on the next call
    Vector2 at_{0, 0};      // where the finger is now
    Vector2 pressedAt_{0, 0};
    Vector2 heading_{0, 0};  // the direction of the last drag
};

}  // namespace bassline
