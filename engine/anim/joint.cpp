/*
 * Enabling looks up the joint's Animator and lists the joint with the AnimationSystem; disabling
 * or destruction takes it off. The Animator is looked up only on enabling, and a missing
 * AnimationSystem is skipped.
 */
#include "engine/anim/joint.h"

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace bassline {

Joint::~Joint() {
    if (AnimationSystem* system = EngineCore::GetSystem<AnimationSystem>()) system->RemoveJoint(this);
}

void Joint::OnEnable() {
    animator_ = gameObject()->GetComponentInParent<Animator>();
    if (AnimationSystem* system = EngineCore::GetSystem<AnimationSystem>()) system->AddJoint(this);
}

void Joint::OnDisable() {
    if (AnimationSystem* system = EngineCore::GetSystem<AnimationSystem>()) system->RemoveJoint(this);
}

}  // namespace bassline
