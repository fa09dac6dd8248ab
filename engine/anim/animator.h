#pragma once
// Plays a character's animation controller: triggers and Play change the state at once, and
// the animation phase of each frame advances the time in the state. The renderer poses the
// character from Pose(): the current state's, blended for `crossFade` seconds after each change
// from the pose shown at the change, so a figure never jumps from one pose to the next.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/body_pose.h"
#include "engine/core/behaviour.h"

namespace bassline {

class Animator : public Behaviour {
public:
    ~Animator() override;

    Ref<AnimatorController> controller;
    float speed = 1;
    float crossFade = 0.2f;  // seconds a change of state takes to blend in; 0: at once

    template <class V>
    void Visit(V& v) {
        v("controller", controller);
        v("speed", speed);
        v("crossFade", crossFade);
    }

    // Follows the transition of `trigger` from the current state; an unknown trigger is logged.
    void SetTrigger(std::string_view trigger);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;  // 0 for an unknown parameter
    // Goes straight to `state` (a state already playing goes on); an unknown state is logged.
    void Play(std::string_view state);

    // Empty without a controller.
    const std::string& currentState() const;
    float stateTime() const { return stateTime_; }  // seconds into the state, speeds applied
    float normalizedTime() const;                   // cycles into the state: 1.5 is halfway through the second

    // The figure's pose now (a still pose without a controller).
    BodyPose Pose() const;
    // 1 once the latest change of state has blended in.
    float blendWeight() const;

    // One animation step (the animation phase calls it).
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Starts the controller afresh when it is new or was swapped.
    void Bind() const;
    bool Ready(std::string_view call, std::string_view name) const;
    void Enter(int state);
    float Rate(const AnimatorState& state) const;

    mutable const AnimatorController* bound_ = nullptr;
    mutable int state_ = -1;
    mutable float stateTime_ = 0;
    mutable BodyPose from_;          // what the figure showed at the latest change
    mutable float sinceChange_ = 1e9f;
    mutable std::vector<float> floats_;
    mutable bool warnedNoController_ = false;
};

}  // namespace bassline
