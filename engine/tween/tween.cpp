/*
 * Starts tweens and passes calls on a handle to the tween it names. A start call checks the
 * target, builds the matching kind of TweenCore and gives it to the running TweenSystem, which
 * owns it and answers with a handle. Later calls look the tween up afresh through core(), so a
 * handle never holds a pointer that could go stale. The setters return the handle itself, which
 * lets calls be chained.
 */
#include "engine/tween/tween.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"

namespace bassline {

// On false the start calls return an empty handle, on which chained setters do nothing, so callers
// need no null check before chaining.
bool Tween::CheckTarget(const Object* target, const char* call) {
    if (target) return true;
    Debug::LogError(std::string("Tween::") + call + ": no target; the tween does not start");
    return false;
}

// Takes ownership of core; when there is no system, core is destroyed on return and the caller
// gets an empty handle.
Tween Tween::Start(std::unique_ptr<TweenCore> core) {
    TweenSystem* system = EngineCore::GetSystem<TweenSystem>();
    if (!system) {
        Debug::LogError("Tween: the tween layer is not running; the tween does not start");
        return {};
    }
    return system->Add(std::move(core));
}

// Serial 0 marks the empty handle. Alive is asked as well because Find turns away only killed
// tweens, while one whose target was just destroyed stays listed until the next clean-up.
TweenCore* Tween::core() const {
    if (serial_ == 0) return nullptr;
    TweenSystem* system = EngineCore::GetSystem<TweenSystem>();
    TweenCore* core = system ? system->Find(slot_, serial_) : nullptr;
    return core && core->Alive() ? core : nullptr;
}

Tween Tween::Move(Transform* target, const Vector3& end, float duration) {
    if (!CheckTarget(target, "Move")) return {};
    return Start(std::make_unique<MoveTween>(target, end, duration, TweenSpace::World));
}

Tween Tween::LocalMove(Transform* target, const Vector3& end, float duration) {
    if (!CheckTarget(target, "LocalMove")) return {};
    return Start(std::make_unique<MoveTween>(target, end, duration, TweenSpace::Local));
}

Tween Tween::Jump(Transform* target, const Vector3& end, float height, int jumps, float duration) {
    if (!CheckTarget(target, "Jump")) return {};
    return Start(std::make_unique<JumpTween>(target, end, height, jumps, duration, TweenSpace::World));
}

Tween Tween::LocalJump(Transform* target, const Vector3& end, float height, int jumps, float duration) {
    if (!CheckTarget(target, "LocalJump")) return {};
    return Start(std::make_unique<JumpTween>(target, end, height, jumps, duration, TweenSpace::Local));
}

Tween Tween::Rotate(Transform* target, const Vector3& eulerDegrees, float duration, RotateMode mode) {
    if (!CheckTarget(target, "Rotate")) return {};
    return Start(std::make_unique<RotateTween>(target, eulerDegrees, duration, mode, TweenSpace::World));
}

Tween Tween::LocalRotate(Transform* target, const Vector3& eulerDegrees, float duration, RotateMode mode) {
    if (!CheckTarget(target, "LocalRotate")) return {};
    return Start(std::make_unique<RotateTween>(target, eulerDegrees, duration, mode, TweenSpace::Local));
}

Tween Tween::Scale(Transform* target, const Vector3& end, float duration) {
    if (!CheckTarget(target, "Scale")) return {};
    return Start(std::make_unique<ScaleTween>(target, end, duration));
}

Tween Tween::Scale(Transform* target, float end, float duration) { return Scale(target, Vector3(end), duration); }

Tween Tween::PunchScale(Transform* target, const Vector3& punch, float duration, int vibrato, float elasticity) {
    if (!CheckTarget(target, "PunchScale")) return {};
    return Start(std::make_unique<PunchScaleTween>(target, punch, duration, vibrato, elasticity));
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* c = core()) c->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* c = core()) c->delay = seconds < 0 ? 0 : seconds;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = core()) {
        // Zero loops would give a total length of 0 and finish the tween on its first step, so 0
        // counts as one play.
        c->loops = loops == 0 ? 1 : loops;
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenCore* c = core()) c->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetLink(Object* owner) {
    if (TweenCore* c = core()) {
        c->link = owner;
        // Once the owner is destroyed, link reads as empty, just as if none had been set; hasLink
        // tells the two apart. Passing null removes the link.
        c->hasLink = owner != nullptr;
    }
    return *this;
}

Tween& Tween::From() {
    // The start value is captured at this call, not after the delay. A move to x = 10 called at x
    // = 2 jumps to 10 at once, then runs back to 2.
    if (TweenCore* c = core()) c->MakeFrom();
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenCore* c = core()) c->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::Pause() {
    if (TweenCore* c = core()) c->paused = true;
    return *this;
}

Tween& Tween::Play() {
    if (TweenCore* c = core()) c->paused = false;
    return *this;
}

Tween& Tween::Restart() {
    if (TweenCore* c = core()) c->Restart();
    return *this;
}

void Tween::Complete() {
    TweenCore* c = core();
    // A kept tween that is already complete must not run its call-back a second time.
    if (!c || c->complete) return;
    c->Finish();
    // With auto-kill on, Finish has marked the tween killed, but c stays valid: the system frees
    // tweens only in its own clean-up.
    c->RunOnComplete();
}

void Tween::Kill() {
    // Only marks the tween; the target stays where it is and no completion call-back runs.
    if (TweenCore* c = core()) c->killed = true;
}

bool Tween::IsActive() const { return core() != nullptr; }

bool Tween::IsPlaying() const {
    const TweenCore* c = core();
    return c && c->Playing();
}

// With auto-kill on, completing also kills the tween, so the handle finds nothing and this gives
// false; true needs a tween that completed with auto-kill off.
bool Tween::IsComplete() const {
    const TweenCore* c = core();
    return c && c->complete;
}

}  // namespace bassline
