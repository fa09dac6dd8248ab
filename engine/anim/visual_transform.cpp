/*
 * Lists the component with the AnimationSystem while it is enabled and turns its three fields into
 * one matrix for PoseTable.
 */
#include "engine/anim/visual_transform.h"

#include "engine/anim/animation_system.h"

namespace bassline {

VisualTransform::~VisualTransform() {
    if (AnimationSystem* system = EngineCore::GetSystem<AnimationSystem>()) system->RemoveVisual(this);
}

bool VisualTransform::IsIdentity() const {
    return offset == Vector3(0) && rotation == Vector3(0) && scale == Vector3(1);
}

// Scale applies first, then rotation, then offset: with scale 2, offset (0, 1, 0) and no rotation,
// the point (1, 0, 0) lands at (2, 1, 0).
Matrix4 VisualTransform::LocalMatrix() const {
    return glm::translate(Matrix4(1), offset) * glm::mat4_cast(EulerDegrees(rotation)) * glm::scale(Matrix4(1), scale);
}

void VisualTransform::OnEnable() {
    if (AnimationSystem* system = EngineCore::GetSystem<AnimationSystem>()) system->AddVisual(this);
}

void VisualTransform::OnDisable() {
    if (AnimationSystem* system = EngineCore::GetSystem<AnimationSystem>()) system->RemoveVisual(this);
}

}  // namespace bassline
