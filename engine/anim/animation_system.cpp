#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/content/component_registry.h"
#include "engine/core/time.h"

namespace bassline {
namespace {
AnimationSystem* running = nullptr;
}

AnimationSystem::AnimationSystem() { running = this; }

AnimationSystem::~AnimationSystem() {
    if (running == this) running = nullptr;
}

AnimationSystem* AnimationSystem::current() { return running; }

void AnimationSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Animation) return;
    const float dt = Engine::Get().time().deltaTime;
    for (size_t i = 0; i < animators_.size(); ++i) animators_[i]->Advance(dt);
}

void AnimationSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), animator), animators_.end());
}

void AddAnimation(Engine& engine) {
    engine.AddSystem<AnimationSystem>();
    engine.registry().Add<Animator>("Animator");
    engine.registry().Add<AnimatorController>("AnimatorController");
}

}  // namespace bassline
