#include "engine/anim/pose_table.h"

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/joint.h"
#include "engine/anim/visual_transform.h"
#include "engine/core/transform.h"

namespace bassline {

void PoseTable::Build(const AnimationSystem& system) {
    corrections_.clear();
    std::unordered_map<const Animator*, BodyPose> poses;
    for (const Animator* animator : system.animators()) {
        if (!animator->enabled() || animator->currentState().empty()) continue;
        const BodyPose pose = animator->Pose();
        poses.emplace(animator, pose);
        const Matrix4 w = animator->transform()->localToWorldMatrix();
        corrections_[animator->transform()] = w * BodyMatrix(pose) * glm::inverse(w);
    }
    // Joints and visual changes after the figures' whole-body motions.
    auto add = [this](const Transform* at, const Matrix4& local) {
        const Matrix4 w = at->localToWorldMatrix();
        const Matrix4 correction = w * local * glm::inverse(w);
        // Two on one object: the object's own pose first, then the change drawn on top.
        auto [it, added] = corrections_.emplace(at, correction);
        if (!added) it->second = it->second * correction;
    };
    if (!poses.empty())
        for (const Joint* joint : system.joints()) {
            auto it = poses.find(joint->animator());
            if (it != poses.end()) add(joint->transform(), JointMatrix(it->second, joint->part));
        }
    for (const VisualTransform* visual : system.visuals())
        if (visual->enabled() && !visual->IsIdentity()) add(visual->transform(), visual->LocalMatrix());
}

Matrix4 PoseTable::Posed(const Transform* at, Matrix4 world) const {
    if (corrections_.empty()) return world;
    // The deepest joint first, then the ones above it, the body's motion last.
    for (const Transform* t = at; t; t = t->parent())
        if (auto it = corrections_.find(t); it != corrections_.end()) world = it->second * world;
    return world;
}

Matrix4 PoseTable::PosedWorld(const Transform& at) const { return Posed(&at, at.localToWorldMatrix()); }

}  // namespace bassline
