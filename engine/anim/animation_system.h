#pragma once
// Advances every active animator once a frame, in the animation phase, on scaled time.
#include <vector>

#include "engine/core/engine_core.h"

namespace bassline {

class Animator;
class Joint;
class VisualTransform;

class AnimationSystem final : public EngineSystem {
public:
    void OnPhase(FramePhase phase) override;
    void Add(Animator* animator);
    void Remove(Animator* animator);
    size_t activeCount() const { return animators_.size(); }
    const std::vector<Animator*>& animators() const { return animators_; }  // for the renderer
    // Active joints, in the order they became active.
    void AddJoint(Joint* joint);
    void RemoveJoint(Joint* joint);
    const std::vector<Joint*>& joints() const { return joints_; }
    // Active visual transforms, in the order they became active.
    void AddVisual(VisualTransform* visual);
    void RemoveVisual(VisualTransform* visual);
    const std::vector<VisualTransform*>& visuals() const { return visuals_; }

private:
    std::vector<Animator*> animators_;  // enabled ones; each leaves through OnDisable before it is freed
    std::vector<Joint*> joints_;
    std::vector<VisualTransform*> visuals_;
};

// Adds the animation layer to an engine: the system and the Animator, Joint, VisualTransform and AnimatorController types.
void AddAnimation(EngineCore& engine);

}  // namespace bassline
