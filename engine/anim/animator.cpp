/*
 * Runs a state machine over a shared controller asset and turns its current state into a blended
 * body pose. The controller is bound lazily: public calls that need it go through Bind first, so
 * one assigned or swapped at any time is picked up on the next use. SetTrigger and Play both end
 * in Enter, which freezes the shown pose as the start of a blend; Advance then moves the clocks
 * that Pose reads.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <string>

#include "engine/anim/animation_system.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"

namespace bassline {

// Takes the pointer out of the system's list before the memory goes; after OnDisable has done so
// this finds nothing.
Animator::~Animator() {
    if (AnimationSystem* system = EngineCore::GetSystem<AnimationSystem>()) system->Remove(this);
}

// Const because getters call it, hence the mutable fields. The state index is later used
// unchecked, so a bound controller must have a valid default state, which
// AnimatorController::Validate checks.
void Animator::Bind() const {
    const AnimatorController* c = controller.get();
    if (c == bound_) return;
    bound_ = c;
    state_ = c ? c->defaultStateIndex() : -1;
    stateTime_ = 0;
    // Far beyond a usual cross-fade, so the first state shows at once instead of blending from a
    // stale pose.
    sinceChange_ = 1e9f;
    floats_.clear();
    if (c)
        for (const AnimatorFloat& f : c->floats) floats_.push_back(f.value);
}

// Warns once per animator, since the flag is never cleared, not even when a controller arrives
// later.
bool Animator::Ready(std::string_view call, std::string_view name) const {
    Bind();
    if (bound_) return true;
    if (!warnedNoController_) {
        warnedNoController_ = true;
        Debug::LogWarning("Animator." + std::string(call) + "(\"" + std::string(name) + "\") on '" +
                          (gameObject() ? gameObject()->Path() : std::string()) + "': no controller");
    }
    return false;
}

void Animator::Enter(int state) {
    if (state == state_) return;
    // A change in the middle of a blend starts from what shows, so chains of changes within a
    // frame do not jump either.
    from_ = Pose();
    // Changed only after the pose is taken, because Pose() reads all three of these fields.
    state_ = state;
    stateTime_ = 0;
    sinceChange_ = 0;
}

float Animator::blendWeight() const {
    // Written as a negation so that NaN is caught along with zero, before the division below.
    if (!(crossFade > 0)) return 1;
    const float w = std::clamp(sinceChange_ / crossFade, 0.0f, 1.0f);
    // Smoothstep: 0.05 s into a 0.2 s fade, w is 0.25 and the result about 0.16.
    return w * w * (3 - 2 * w);
}

BodyPose Animator::Pose() const {
    Bind();
    if (!bound_) return BodyPose{};
    const AnimatorState& state = bound_->states[static_cast<size_t>(state_)];
    const BodyPose now = PoseOf(state.name, stateTime_, stateTime_ / state.length);
    const float w = blendWeight();
    return w >= 1 ? now : MixPoses(from_, now, w);
}

float Animator::Rate(const AnimatorState& state) const {
    float rate = speed;
    if (!state.speedParameter.empty()) {
        const int p = bound_->FindFloat(state.speedParameter);
        if (p >= 0) rate *= floats_[static_cast<size_t>(p)];
    }
    return rate;
}

// The first listed transition that fits wins, so one from any state hides later ones for the same
// trigger. A known trigger that does not apply in the current state is ignored silently.
void Animator::SetTrigger(std::string_view trigger) {
    if (!Ready("SetTrigger", trigger)) return;
    const std::string& current = bound_->states[static_cast<size_t>(state_)].name;
    bool known = false;
    for (const AnimatorTransition& t : bound_->transitions) {
        if (t.trigger != trigger) continue;
        known = true;
        if (!t.from.empty() && t.from != current) continue;
        Enter(bound_->FindState(t.to));
        return;
    }
    if (!known)
        Debug::LogWarning("Animator.SetTrigger: '" + gameObject()->Path() + "' (" + bound_->assetName() +
                          ") has no trigger \"" + std::string(trigger) + "\"");
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!Ready("SetFloat", name)) return;
    const int index = bound_->FindFloat(name);
    if (index < 0) {
        Debug::LogWarning("Animator.SetFloat: '" + gameObject()->Path() + "' (" + bound_->assetName() +
                          ") has no float \"" + std::string(name) + "\"");
        return;
    }
    // Changes the playback rate from the next Advance on; time already played stays as it is.
    floats_[static_cast<size_t>(index)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    Bind();
    const int index = bound_ ? bound_->FindFloat(name) : -1;
    return index < 0 ? 0.0f : floats_[static_cast<size_t>(index)];
}

void Animator::Play(std::string_view state) {
    if (!Ready("Play", state)) return;
    const int index = bound_->FindState(state);
    if (index < 0) {
        Debug::LogWarning("Animator.Play: '" + gameObject()->Path() + "' (" + bound_->assetName() +
                          ") has no state \"" + std::string(state) + "\"");
        return;
    }
    Enter(index);
}

const std::string& Animator::currentState() const {
    static const std::string none;
    Bind();
    return bound_ ? bound_->states[static_cast<size_t>(state_)].name : none;
}

float Animator::normalizedTime() const {
    Bind();
    if (!bound_) return 0;
    return stateTime_ / bound_->states[static_cast<size_t>(state_)].length;
}

void Animator::Advance(float dt) {
    Bind();
    if (!bound_) return;
    const AnimatorState& state = bound_->states[static_cast<size_t>(state_)];
    stateTime_ += dt * Rate(state);
    // The blend runs on plain dt, so it finishes even at speed 0. With dt 0.02 and a rate of 1.5,
    // the state moves 0.03 s and the blend 0.02 s.
    sinceChange_ += dt;
    if (!state.loop && stateTime_ > state.length) stateTime_ = state.length;  // holds its last pose
}

void Animator::OnEnable() {
    if (AnimationSystem* system = EngineCore::GetSystem<AnimationSystem>()) system->Add(this);
}

// State and time are kept, so enabling again resumes where it stopped.
void Animator::OnDisable() {
    if (AnimationSystem* system = EngineCore::GetSystem<AnimationSystem>()) system->Remove(this);
}

}  // namespace bassline
