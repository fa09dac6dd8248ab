#pragma once
// Advances every active animator once a frame, in the animation phase, on scaled time.
#include <vector>

#include "engine/core/engine_core.h"

namespace bassline {

class Animator;

class AnimationSystem final : public EngineSystem {
public:
    void OnPhase(FramePhase phase) override;
    void Add(Animator* animator);
    void Remove(Animator* animator);
    size_t activeCount() const { return animators_.size(); }
    const std::vector<Animator*>& animators() const { return animators_; }  // for the renderer

private:
    std::vector<Animator*> animators_;  // enabled ones; each leaves through OnDisable before it is freed
};

// Adds the animation layer to an engine: the system and the Animator and AnimatorController types.
void AddAnimation(EngineCore& engine);

}  // namespace bassline
