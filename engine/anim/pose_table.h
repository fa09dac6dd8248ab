#pragma once
// The figures' poses of one frame as corrections of world matrices: for each posing Animator's
// object, each joint and each VisualTransform that changes something, the matrix that carries what hangs below it from where its transforms
// put it to where the pose shows it. The renderer draws with them; tests measure with them.
// The transforms themselves never move, so gameplay never sees a pose.
#include <unordered_map>

#include "engine/core/math.h"

namespace bassline {

class AnimationSystem;
class Transform;

class PoseTable {
public:
    // The poses of every enabled Animator and the joints below them, and the visual changes, now.
    void Build(const AnimationSystem& system);
    // `world` (the world matrix of something at or below `at`) as posed.
    Matrix4 Posed(const Transform* at, Matrix4 world) const;
    // The posed world matrix of `at` itself.
    Matrix4 PosedWorld(const Transform& at) const;
    bool empty() const { return corrections_.empty(); }

private:
    // Lookups only: the order of these tables never shows.
    std::unordered_map<const Transform*, Matrix4> corrections_;
};

}  // namespace bassline
