/*
 * Holds three lists of bare pointers that components enter and leave, and on the animation phase
 * hands each listed animator the frame's delta time. Joints and visual transforms are only kept
 * here in order for readers; nothing in this code advances them. AddAnimation installs the system
 * and registers the component types by name.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/joint.h"
#include "engine/anim/visual_transform.h"
#include "engine/content/component_registry.h"
#include "engine/core/time.h"

namespace bassline {
void AnimationSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Animation) return;
    const float dt = EngineCore::Get().time().deltaTime;
    // Indexing with the size read anew each pass stays valid if the list grows meanwhile.
    for (size_t i = 0; i < animators_.size(); ++i) animators_[i]->Advance(dt);
}

// Adding twice is harmless; a duplicate entry would advance the animator twice a frame.
void AnimationSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}

// Keeps the order of the rest, and does nothing for an absent pointer.
void AnimationSystem::Remove(Animator* animator) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), animator), animators_.end());
}

void AnimationSystem::AddJoint(Joint* joint) {
    if (std::find(joints_.begin(), joints_.end(), joint) == joints_.end()) joints_.push_back(joint);
}

void AnimationSystem::RemoveJoint(Joint* joint) { joints_.erase(std::remove(joints_.begin(), joints_.end(), joint), joints_.end()); }

void AnimationSystem::AddVisual(VisualTransform* visual) {
    if (std::find(visuals_.begin(), visuals_.end(), visual) == visuals_.end()) visuals_.push_back(visual);
}

void AnimationSystem::RemoveVisual(VisualTransform* visual) {
    visuals_.erase(std::remove(visuals_.begin(), visuals_.end(), visual), visuals_.end());
}

void AddAnimation(EngineCore& engine) {
    // Dereferenced unchecked, so the engine needs its ComponentRegistry before this call.
    ComponentRegistry& registry = *engine.GetSystem<ComponentRegistry>();
    engine.AddSystem<AnimationSystem>();
    registry.Add<Animator>("Animator");
    registry.Add<Joint>("Joint");
    registry.Add<VisualTransform>("VisualTransform");
    registry.Add<AnimatorController>("AnimatorController");
}

}  // namespace bassline
