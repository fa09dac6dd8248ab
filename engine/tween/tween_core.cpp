/*
 * Turns elapsed seconds into progress for a tween kind. A step first uses up the delay, then adds
 * to the position over all loops, from which the loop and the eased progress within it are worked
 * out for Apply. Capture comes before the first Apply on every path, guarded by started.
 */
#include "engine/tween/tween_core.h"

#include <cmath>

namespace bassline {

TweenCore::TweenCore(Object* t, float d) : target(t), duration(d < 0 ? 0 : d) {}

bool TweenCore::Advance(double dt) {
    if (!Playing()) return false;
    if (delayElapsed_ < delay) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay) return false;
        dt = delayElapsed_ - delay;  // the rest of this frame already counts as tween time
    }
    if (!started) {
        Capture();
        started = true;
    }
    position_ += dt;
    if (loops >= 0 && position_ >= static_cast<double>(duration) * loops) {
        Finish();
        return true;
    }
    ApplyAt(position_);
    return false;
}

void TweenCore::ApplyAt(double position) {
    if (duration <= 0) {
        Apply(1, 1);
        return;
    }
    // With duration 2 and position 3.5, loop is 1 and u is 0.75; under Yoyo the odd loop runs
    // backwards, so t is 0.25. Easing the mirrored t makes the way back retrace the same curve.
    const double loop = std::floor(position / duration);
    const float u = static_cast<float>((position - loop * duration) / duration);
    const bool backwards = loopType == LoopType::Yoyo && static_cast<int64_t>(loop) % 2 == 1;
    const float t = backwards ? 1 - u : u;
    Apply(t, EaseValue(ease, t));
}

void TweenCore::Finish() {
    if (!started) {
        Capture();
        started = true;
    }
    // An endless tween finishes as if it had one loop. An even number of Yoyo loops ends back at
    // the start value.
    const int total = loops < 0 ? 1 : loops;
    const bool endsBackwards = loopType == LoopType::Yoyo && total % 2 == 0;
    Apply(endsBackwards ? 0.0f : 1.0f, endsBackwards ? 0.0f : 1.0f);
    position_ = static_cast<double>(duration) * total;
    delayElapsed_ = delay;
    complete = true;
    if (autoKill) killed = true;
}

void TweenCore::Restart() {
    delayElapsed_ = 0;
    position_ = 0;
    complete = false;
    paused = false;
    if (started) Apply(0, 0);
}

void TweenCore::MakeFrom() {
    if (!started) {
        Capture();
        started = true;
    }
    Reverse();
    Apply(0, 0);
}

void TweenCore::RunOnComplete() const {
    if (!onComplete) return;
    const std::function<void()> callback = onComplete;
    callback();
}

}  // namespace bassline
