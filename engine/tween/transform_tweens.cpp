/*
 * Writes tweened positions, rotations and scales to a transform. Each kind reads its start value
 * in Capture, and Apply works out the value for the given progress and writes it back. Capture has
 * to run before Apply or Reverse, as the start fields hold only placeholders until then. The
 * position and rotation kinds read and write in the space chosen at construction, so start and end
 * are always in the same terms.
 */
#include "engine/tween/transform_tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/tween/tween_lerp.h"

namespace bassline {
namespace {

Vector3 PositionOf(const Transform* t, TweenSpace space) {
    return space == TweenSpace::World ? t->position() : t->localPosition();
}

void SetPositionOf(Transform* t, TweenSpace space, const Vector3& p) {
    if (space == TweenSpace::World)
        t->SetPosition(p);
    else
        t->SetLocalPosition(p);
}

}  // namespace

MoveTween::MoveTween(Transform* t, const Vector3& end, float duration, TweenSpace space)
    : TweenCore(t, duration), transform_(t), space_(space), end_(end) {}

void MoveTween::Capture() { start_ = PositionOf(transform_, space_); }
void MoveTween::Apply(float, float e) { SetPositionOf(transform_, space_, TweenLerp(start_, end_, e)); }
void MoveTween::Reverse() { std::swap(start_, end_); }

JumpTween::JumpTween(Transform* t, const Vector3& end, float height, int jumps, float duration, TweenSpace space)
    : TweenCore(t, duration), transform_(t), space_(space), end_(end), height_(height), jumps_(std::max(1, jumps)) {}

void JumpTween::Capture() { start_ = PositionOf(transform_, space_); }

// The line follows the eased e while the hops follow plain t. With 2 jumps and t = 0.25, hops and
// f are both 0.5, and 4 * 0.5 * 0.5 = 1 adds the full height.
void JumpTween::Apply(float t, float e) {
    Vector3 p = TweenLerp(start_, end_, e);
    const float hops = t * static_cast<float>(jumps_);
    const float f = hops - std::floor(hops);  // progress within the current hop
    if (t < 1) p.y += height_ * 4 * f * (1 - f);
    SetPositionOf(transform_, space_, p);
}

void JumpTween::Reverse() { std::swap(start_, end_); }

RotateTween::RotateTween(Transform* t, const Vector3& eulerDegrees, float duration, RotateMode mode, TweenSpace space)
    : TweenCore(t, duration), transform_(t), space_(space), mode_(mode), endEuler_(eulerDegrees) {}

// Both forms of the rotation are kept: the quaternions serve Fast, the Euler angles FastBeyond360.
void RotateTween::Capture() {
    start_ = space_ == TweenSpace::World ? transform_->rotation() : transform_->localRotation();
    startEuler_ = ToEulerDegrees(start_);
    end_ = EulerDegrees(endEuler_);
}

void RotateTween::Apply(float, float e) {
    Quaternion q;
    switch (mode_) {
        case RotateMode::Fast: q = TweenLerp(start_, end_, e); break;
        // Blending the angles themselves keeps whole turns: from 0 to 720 about one axis, e = 0.25
        // gives 180, where a quaternion blend would see no turn at all.
        case RotateMode::FastBeyond360: q = EulerDegrees(TweenLerp(startEuler_, endEuler_, e)); break;
        case RotateMode::LocalAxisAdd: {
            // Reversed ("from"), the turn starts at the far end and comes back to the start.
            const float amount = reversed_ ? 1 - e : e;
            q = start_ * EulerDegrees(endEuler_ * amount);
            break;
        }
    }
    if (space_ == TweenSpace::World)
        transform_->SetRotation(q);
    else
        transform_->SetLocalRotation(q);
}

void RotateTween::Reverse() {
    // Here endEuler_ is an amount to add, not a destination, so there is nothing to swap; the flag
    // turns the motion round, and a second call turns it back.
    if (mode_ == RotateMode::LocalAxisAdd) {
        reversed_ = !reversed_;
        return;
    }
    std::swap(start_, end_);
    std::swap(startEuler_, endEuler_);
}

ScaleTween::ScaleTween(Transform* t, const Vector3& end, float duration) : TweenCore(t, duration), transform_(t), end_(end) {}

void ScaleTween::Capture() { start_ = transform_->localScale(); }
void ScaleTween::Apply(float, float e) { transform_->SetLocalScale(TweenLerp(start_, end_, e)); }
void ScaleTween::Reverse() { std::swap(start_, end_); }

PunchScaleTween::PunchScaleTween(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity)
    : TweenCore(t, duration),
      transform_(t),
      punch_(punch),
      vibrato_(std::max(1, vibrato)),
      elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

void PunchScaleTween::Capture() { start_ = transform_->localScale(); }

void PunchScaleTween::Apply(float, float e) {
    // Back and elastic eases can take e outside 0 to 1, where the fading factor 1 - e would go
    // negative or exceed 1, so the start scale is shown instead.
    if (e >= 1 || e <= 0) {
        transform_->SetLocalScale(start_);
        return;
    }
    // The sine makes vibrato_ half waves. With vibrato 2, e = 0.25 gives 1 * 0.75 of the punch,
    // and e = 0.75 gives -1 * elasticity_ * 0.25.
    float swing = std::sin(std::numbers::pi_v<float> * static_cast<float>(vibrato_) * e);
    if (swing < 0) swing *= elasticity_;
    transform_->SetLocalScale(start_ + punch_ * (swing * (1 - e)));
}

}  // namespace bassline
