#pragma once
// The state of one tween: timing, loops, ease and call-back. A derived kind reads its start
// values from the target and writes the tweened values back.
#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace bassline {

enum class LoopType { Restart, Yoyo };

class TweenCore {
public:
    TweenCore(Object* target, float duration);
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Reads the start values from the target; runs once, when the tween first starts.
    virtual void Capture() = 0;
    // Writes the value at linear progress t and eased progress e (both 0..1 within one loop).
    virtual void Apply(float t, float e) = 0;
    // Swaps start and end for a "from" tween; kinds without an end value keep their motion.
    virtual void Reverse() {}

    // Alive while its target (and its link, when set) is.
    bool Alive() const { return target && (!hasLink || link); }
    bool Playing() const { return !killed && !paused && !complete; }

    // Moves the tween on by dt seconds; true when it completed during this step.
    bool Advance(double dt);
    // Puts the target at the start (from the delay again) and plays.
    void Restart();
    // Writes the final value and marks the tween complete (killed too when auto-kill is on).
    void Finish();
    // Captures now if not yet done, then turns the tween around and shows its first value.
    void MakeFrom();
    // The completion call-back, run on a copy so that it may replace itself or kill the tween.
    void RunOnComplete() const;

    Ref<Object> target;
    Ref<Object> link;
    bool hasLink = false;
    float duration;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // negative: endless
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
    bool paused = false;
    bool complete = false;
    bool killed = false;
    bool started = false;  // start values captured
    int64_t createdFrame = 0;
    uint32_t slot = 0;
    uint64_t serial = 0;
    std::function<void()> onComplete;

private:
    void ApplyAt(double position);
    double delayElapsed_ = 0;
    double position_ = 0;  // seconds played after the delay, over all loops
};

}  // namespace bassline
