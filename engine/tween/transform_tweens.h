#pragma once
// The tween kinds that move, turn and scale a transform, in world or local space.
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/tween/rotate_mode.h"
#include "engine/tween/tween_core.h"

namespace bassline {

enum class TweenSpace { World, Local };

class MoveTween final : public TweenCore {
public:
    MoveTween(Transform* t, const Vector3& end, float duration, TweenSpace space);
    void Capture() override;
    void Apply(float t, float e) override;
    void Reverse() override;

private:
    Transform* transform_;
    TweenSpace space_;
    Vector3 start_{0}, end_;
};

// Hops along a straight line to the end: the horizontal way follows the ease, each hop is a
// parabola in plain time that peaks `height` above that line halfway through the hop.
class JumpTween final : public TweenCore {
public:
    JumpTween(Transform* t, const Vector3& end, float height, int jumps, float duration, TweenSpace space);
    void Capture() override;
    void Apply(float t, float e) override;
    void Reverse() override;

private:
    Transform* transform_;
    TweenSpace space_;
    Vector3 start_{0}, end_;
    float height_;
    int jumps_;
};

class RotateTween final : public TweenCore {
public:
    RotateTween(Transform* t, const Vector3& eulerDegrees, float duration, RotateMode mode, TweenSpace space);
    void Capture() override;
    void Apply(float t, float e) override;
    void Reverse() override;

private:
    Transform* transform_;
    TweenSpace space_;
    RotateMode mode_;
    Vector3 startEuler_{0}, endEuler_;
    Quaternion start_{1, 0, 0, 0}, end_{1, 0, 0, 0};
    bool reversed_ = false;
};

class ScaleTween final : public TweenCore {
public:
    ScaleTween(Transform* t, const Vector3& end, float duration);
    void Capture() override;
    void Apply(float t, float e) override;
    void Reverse() override;

private:
    Transform* transform_;
    Vector3 start_{0}, end_;
};

// Shakes the scale towards `punch` and back: `vibrato` swings of falling size; elasticity 0
// keeps the swings on the punch side of the start scale, 1 lets them swing as far beyond it.
// The scale ends exactly where it started.
class PunchScaleTween final : public TweenCore {
public:
    PunchScaleTween(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity);
    void Capture() override;
    void Apply(float t, float e) override;

private:
    Transform* transform_;
    Vector3 start_{0}, punch_;
    int vibrato_;
    float elasticity_;
};

}  // namespace bassline
